#pragma once

#include <string>

#include "base/settings.h"
#include "base/text_sink.h"
#include "core/matrix_base.h"

namespace kovalt {

// These print the selected rows and columns, in selection order, in blocks of columns that fit the page. They differ
// in which numbers and labels they show. Each takes a matrix of either generation.

/// Name only what differs: DisplayMatrix(log, m, {.w = 6, .d = 2}).
struct tdisplayoptions {
    /// The page width; negative: 32000.
    int pw = settings.PageWidth;
    /// The width of a cell with its leading blank. Negative: the ColumnWidth setting; 0: worked out from the values.
    int w = -1;
    /// Negative: the Decimals setting, which by default means none for a table of whole numbers.
    int d = -1;
    /// Multiplies every printed value.
    float scale = 1;
    /// Stands for a cell of magnitude below 1E-7; "0" means zero in the table's number format.
    std::string zero = "0";
    /// The title; "." means the matrix's own.
    std::string tit = ".";
};

/// Always shows labels, and numbers beside those labels that are not just 1, 2, 3, ...
void DisplayMatrix(TextSink& out, const tmat& m, const tdisplayoptions& options = {});
/// DisplayMatrix on an endless page, the width worked out from the values.
void DisplayMatrixDefault(TextSink& out, const tmat& m, const std::string& title = ".");
/// The title, then DisplayMatrix of every matrix that m holds, each under its label if there are several.
void DisplayDataset(TextSink& out, const tmat& m, const tdisplayoptions& options = {});

/// Always shows numbers (but not that of a lone column), and labels where the matrix has any.
void DisplayTsmatds(TextSink& out, const tmat& m, const tdisplayoptions& options = {});
/// The same, numbering a lone column too.
void DisplayOldMatrix(TextSink& out, const tmat& m, const tdisplayoptions& options = {});

/// The table of the older commands: wider row numbers, and the matrix's comments below. Zeros print as numbers.
void display(TextSink& out, const tmat& m, const tdisplayoptions& options = {});
/// The same into a new text file.
void displaytofile(const std::string& path, const tmat& m, const tdisplayoptions& options = {});

/// Sorts rows and columns by their groups and draws lines between the groups. A partition holds a group for each row
/// or column of the matrix; an empty one makes a single group. The zero text prints as it stands, "0" included.
void DisplayMatrixBlocked(TextSink& out, const tmat& m, const tivec& row_partition, const tivec& column_partition,
                          const tdisplayoptions& options = {});

}  // namespace kovalt
