#pragma once

#include <optional>
#include <string>

#include "base/text_sink.h"
#include "core/matrix_base.h"

namespace kovalt {

// The engine under every matrix printer. A printer settles what is particular to it (widths, the text at the start of
// each row, the kind of heading) in a TableLayout; commands call the printers, not this.

enum class TableStyle {
    /// The width of a cell includes its leading blank. Long labels are cut; long column numbers stand upright; a value
    /// wider than its field keeps a blank before it, and shifts the rest of its row.
    compact,
    /// Compact, with bars between groups of columns and rules between groups of rows.
    grouped,
    /// A blank follows each cell. Long labels are cut to the cell; long numbers run on over several lines.
    spaced,
    /// Spaced, without a heading.
    bare,
};

struct CellFormat {
    int width = 0;
    /// Negative: that many, and none for a whole value.
    int decimals = 0;
    double scale = 1;
    /// Stands for a cell whose magnitude is below 1E-7.
    std::optional<std::string> zero;
    std::string missing;
};

struct TableLayout {
    TableStyle style = TableStyle::compact;
    CellFormat cell;
    /// The rows and columns to print, in order.
    tivec rows, columns;
    /// What stands before the cells of each printed row.
    tstrvec stubs;
    /// The blanks before the heading lines.
    int margin = 0;
    bool numbers_columns = false;
    /// By column number. Without them there is no line of labels.
    std::optional<tstrvec> column_labels;
    /// 0: all columns in one block, which is printed even if there are none.
    int columns_per_block = 0;
    /// For the grouped style: the group of each printed row and column.
    tivec row_groups, column_groups;
};

/// Prints the cells in blocks of columns, each with its heading and an empty line after it.
void print_table(TextSink& out, const tmat& cells, const TableLayout& layout);

/// The extremes of the present cells, and whether they are best shown without decimals.
struct PrintedRange {
    double largest = -1e37;
    double smallest = missing;
    /// False also when all lie strictly between -1 and 1.
    bool whole = true;
};

PrintedRange getmaxminwhole(const tmat& m, const tivec& rows, const tivec& columns, double scale = 1);

int digit_count(int number);
/// The length of the longest label among the given positions.
int longest_label(const tstrvec& labels, const tivec& positions);

}  // namespace kovalt
