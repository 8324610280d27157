#pragma once

#include <concepts>
#include <string>

#include "base/settings.h"
#include "base/text_sink.h"
#include "core/labels.h"
#include "core/matrix.h"

namespace kovalt {

/// Prints a vector as a one-column table under the title, its rows labelled when labels are given; the width comes
/// from the values. Decimals of -1 mean none for a vector of whole numbers and 3 for any other.
void DisplayVectorInLog(TextSink& out, const tsvec& values, const tstrvec* labels, const std::string& title,
                        int decimals, bool whole_numbers);

template <class T>
void DisplayVectorInLog(TextSink& out, const tvec<T>& values, const tstrvec* labels, const std::string& title,
                        int decimals = -1) {
    tsvec cells(values.n());
    for (int i = 1; i <= values.n(); ++i) cells[i] = static_cast<float>(values[i]);
    DisplayVectorInLog(out, cells, labels, title, decimals, std::integral<T>);
}

}  // namespace kovalt
