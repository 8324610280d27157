#pragma once

#include <optional>
#include <string>

#include "base/text_sink.h"
#include "core/matrix3.h"

namespace kovalt {

/// How numbers and labels are laid out as plain text.
struct RawTextStyle {
    /// Characters of a number and of the missing text; 0 for none, negative to align them left.
    int width = 8;
    int decimals = 3;
    std::string missing = "NA";
    /// Between two numbers, never after the last.
    std::string separator = ",";
    /// Written after each matrix, followed by a line end when `line_after_matrix` says so.
    std::optional<std::string> matrix_separator;
    bool line_after_matrix = false;
    bool row_labels = false;
    bool column_labels = true;
    /// In double quotes, with a double quote inside doubled.
    bool quote_labels = false;
};

/// Every matrix one after another, a row to a line, under one line of column labels. A dimension without labels
/// is labelled by its numbers.
void write_raw_text(TextSink& out, const tsmat3& m, const RawTextStyle& style);

}  // namespace kovalt
