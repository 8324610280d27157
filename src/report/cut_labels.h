#pragma once

#include <string_view>

#include "base/text_sink.h"
#include "core/labels.h"

namespace kovalt {

/// A warning line for each label that is longer than a dataset keeps, so that the reader of a file learns which of
/// its labels the save cuts: "WARNING: The label of node 3 has 20000 characters, of which the dataset keeps the first
/// 16383: "Ann Lee of ..."." `named` says what a position is ("node", "row", "column").
void warn_of_cut_labels(TextSink& log, const tstrvec& labels, std::string_view named);

}  // namespace kovalt
