#pragma once

#include <string_view>

#include "base/text_sink.h"
#include "core/matrix.h"

namespace kovalt {

/// The first `count` eigenvalues or singular values, each with its share of their total magnitude, the cumulative
/// share, and its ratio to the next value (which may lie beyond `count`).
void PrintFactorTable(TextSink& out, const tevec& values, std::string_view title, int count);

/// The same for U diag(w) V', with the proportional reduction of error (PRE) that each factor brings to the variance
/// of the cells.
void PrintSvdFactorTable(TextSink& out, const tsmat& u, const tsmat& v, const tevec& w, std::string_view title,
                         int count);

}  // namespace kovalt
