#pragma once

#include <string>
#include <vector>

#include "core/label_matching.h"
#include "core/matrix.h"
#include "report/log.h"

namespace kovalt {

using Names = std::vector<std::string>;

/// The datasets of a list that exist, in its order. Blank lines are dropped, and each name without a dataset gets a
/// "WARNING:" line.
[[nodiscard]] Names existing_datasets(Log& log, const Names& lines);

/// The name of a matched copy: the input's, without extension, followed by the suffix.
[[nodiscard]] std::string matched_name(const std::string& input, const std::string& suffix);

/// The headers of the datasets.
[[nodiscard]] std::vector<tsmat> headers_of(const Names& names);

/// Writes each matrix of the input taken at the given rows and columns (0: an absent one, which gets `fill`), with
/// the given row and column labels and the input's matrix labels.
void write_matched(const std::string& input, const std::string& output, const MatchedPositions& at,
                   const tstrvec& row_labels, const tstrvec& column_labels, float fill);

/// One line for each output: two blanks and its path.
void list_outputs(Log& log, const Names& outputs);

}  // namespace kovalt
