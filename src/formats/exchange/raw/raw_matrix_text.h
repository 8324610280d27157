#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/matrix3.h"

namespace kovalt {

/// How a text of numbers in rows is laid out. Dimensions count numbers alone, never labels.
struct RawMatrixLayout {
    int rows = 0;
    int columns = 0;
    int matrices = 1;
    /// Each one separates. The blank is one where none is given.
    std::vector<std::string> separators{","};
    /// A line of column labels opens each matrix. With row labels, one field more than the columns is a corner cell
    /// above the row labels, which is passed over.
    bool column_labels = false;
    /// A label leads each row.
    bool row_labels = false;
    /// A matrix label leads each row, and its column-label line.
    bool matrix_labels = false;
};

struct RawMatrixRead {
    /// Unreadable numbers and empty fields are missing; rows that were not reached stay 0.
    tsmat3 data;
    /// Where the text ended early: the fields found in the line that fell short, and the numbers expected.
    struct Shortfall {
        int found;
        std::int64_t expected;
    };
    std::optional<Shortfall> shortfall;
};

/// Cuts a line into its fields. With the blank among the separators a run of blanks is one separator, and blanks at
/// either end of the line or beside another separator are none, so that aligned columns read as they look; any other
/// separator stands for a field on each side, so two commas hold an empty field. Without it, blanks at either end of
/// a field are padding and blanks inside it belong to it. A field that starts with a double quote, padding aside, runs
/// to the closing one and loses the quotes, a doubled quote inside standing for one.
std::vector<std::string> split_raw_line(std::string_view line, const std::vector<std::string>& separators);

/// The number of fields in the second line, which a square matrix of that size would have.
int proposed_raw_size(std::string_view text, const std::vector<std::string>& separators);

/// Reads the matrices, each row a line. Throws Refusal for fewer than one row or column, or a text in which no cell
/// holds a number, and Error for a size too large to be meant, before allocating it. When the text falls short of a
/// line or of a field, the matrices keep what was read: with a single matrix, the rows up to and including the one
/// that fell short. The text is taken, as its lines are settled where they lie.
RawMatrixRead read_raw_matrices(std::string text, const RawMatrixLayout& layout);

}  // namespace kovalt
