#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/datatype.h"
#include "core/matrix.h"
#include "table/string_table.h"
#include "table/workbook.h"

namespace kovalt {

/// What a view shows above and beside a sheet's cells: the texts of the table's row 0 and column 0, the letters of
/// the columns ("A" over the table's column 1) and the numbers of the rows, or nothing.
enum class SheetHeading { table, letters, none };

/// Where the parts of a matrix lie on a sheet's table, counted as the table counts (column, row, from 0), and how a
/// view shows it. Matrix cell (i, j) is table cell (first_column + j - 1, first_row + i - 1).
struct SheetLayout {
    int label_row = 0;
    int label_column = 0;
    int first_row = 1;
    int first_column = 1;
    SheetHeading heading = SheetHeading::table;
    /// The first table row and column that a view shows as cells; with a heading from the table, those before it
    /// are the heading.
    int shown_from = 1;
    /// A held number shows with so many decimals (negative: no decimals for a whole number), or, with `shortest`,
    /// as its shortest text; a typed text shows as it is.
    int decimals = shortest;
    /// Right-aligned numbers everywhere but in the label row's data columns.
    bool numeric(int c, int r) const { return !(r == label_row && c >= first_column); }
    /// Painted as labels.
    bool label(int c, int r) const { return r == label_row || c == label_column; }

    static constexpr int shortest = INT_MIN;
};

/// A worksheet's layout under its letters and numbers: A1 at the table's (1, 1), column labels in row 1 from B, row
/// labels in column A from row 2, the data from B2.
inline constexpr SheetLayout worksheet_layout{.label_row = 1,
                                              .label_column = 1,
                                              .first_row = 2,
                                              .first_column = 2,
                                              .heading = SheetHeading::letters,
                                              .shown_from = 1};

/// The text a view shows for a cell: a held number in the layout's format, any other cell as the table shows it.
std::string shown_text(const tstringdb& table, const SheetLayout& layout, int c, int r);

/// "A" for column 1, "Z" for 26, "AA" for 27.
std::string column_letters(int column);

/// One tab: a caption over a table.
struct SheetPage {
    std::string caption;
    tstringdb table;
};

/// The highest table row and column that hold a text, over one sheet or several; -1 when none does.
struct UsedCells {
    int last_row = -1;
    int last_column = -1;
};
/// From row and column `from` on.
UsedCells used_cells(const tstringdb& table, int from = 0);

/// The tabs of a sheet editor: pages of tables that share one layout. Pages keep their places in memory while they
/// exist, and a view that shares one keeps it until the view goes, even after the stack has dropped it. Structural
/// edits (rows and columns inserted or deleted) go to every page, so that the pages keep the same rows and columns.
class SheetStack {
public:
    explicit SheetStack(SheetLayout layout = {}) : layout(layout) {}

    int count() const { return int(pages_.size()); }
    bool empty() const { return pages_.empty(); }
    SheetPage& page(int k) { return *pages_.at(std::size_t(k)); }
    const SheetPage& page(int k) const { return *pages_.at(std::size_t(k)); }
    std::shared_ptr<SheetPage> share(int k) const { return pages_.at(std::size_t(k)); }
    /// A new last page of rows x columns, which becomes the active one.
    SheetPage& add(std::string caption, int rows = 1, int columns = 1);
    void remove(int k);
    void clear();

    /// -1 without pages.
    int active() const { return active_; }
    void set_active(int k);
    /// Null without pages.
    SheetPage* active_page() { return empty() ? nullptr : &page(active_); }

    /// `count` empty rows before row `at` of every page; likewise columns.
    void insert_rows(int at, int count);
    void insert_columns(int at, int count);
    /// Rows `from` to `to` of every page, the highest first; likewise columns.
    void delete_rows(int from, int to);
    void delete_columns(int from, int to);
    /// The same reordering of rows `first` on in every page: row first + k takes the row that was at order[k].
    void reorder_rows(int first, const std::vector<int>& order);

    /// The largest used extent over all pages, from the layout's label row and column on.
    UsedCells used_cells() const;

    SheetLayout layout;

private:
    std::vector<std::shared_ptr<SheetPage>> pages_;
    int active_ = -1;
};

// The one conversion each way between a matrix and a sheet's table; each editor states its differences in these
// options.

/// How a matrix is written into a sheet.
struct SheetFill {
    /// A label that the dataset lacks shows its number (as the dataset names it); else it stays empty.
    bool number_missing_labels = true;
    /// Which labels go in; the other label cells stay as they are.
    bool row_labels = true;
    bool column_labels = true;
    /// Tab characters, which the table's text forms use as separators, are left out of labels.
    bool drop_tabs = false;
    /// A missing cell holds the missing value itself, whose text is then "1E38", rather than being empty.
    bool missing_as_number = false;
    /// The corner of the labels, when not empty.
    std::string corner;
};

/// The matrix with its row labels in the label column, its column labels in the label row and its cells held as
/// numbers from the first data cell on, backing the table's block there. The table grows to hold it and keeps its
/// other cells. Cost: linear in the labels; the cells are neither copied (when the matrix is moved in) nor given texts.
void fill_sheet(tstringdb& table, const SheetLayout& layout, const tmat& labels, int nr, int nc,
                const std::function<float(int, int)>& cell, const SheetFill& fill = {});
void fill_sheet(tstringdb& table, const SheetLayout& layout, tsmat m, const SheetFill& fill = {});
/// The same for cells wider than singles (integers, doubles), which the table keeps with every digit.
void fill_sheet(tstringdb& table, const SheetLayout& layout, tdmat m, const SheetFill& fill = {});
/// A matrix that a dataset of cells of type `dt` gave in double precision: kept so where they are wider than singles
/// (`wider_than_single`), else held as singles.
void fill_sheet_as_stored(tstringdb& table, const SheetLayout& layout, tdmat m, datatype dt,
                          const SheetFill& fill = {});

/// What a sheet's texts are worth as matrix cells.
struct SheetReading {
    /// A blank cell.
    double blank = missing;
    /// A text that is no number: a value, or, when `refuse_words`, an Error "Cell does not contain a float value".
    double word = missing;
    bool refuse_words = false;
    /// A further text that means a missing cell, such as the missing-value text; blanks around it aside.
    std::string missing_text;
    /// A number at or above 1E37 is the missing value.
    bool large_is_missing = true;
    /// "-" reads 0.
    bool dash_is_zero = false;
};

/// The value of one cell: a held number exactly; a text by the reading.
double sheet_value(const tstringdb& table, int c, int r, const SheetReading& reading);

/// An nr x nc matrix of the cells from the layout's first data cell on. Cells beyond the table's counts are blank.
/// Cost: linear in the cells; held numbers are taken as they are, without their texts, and a block's row by row.
tsmat read_sheet(const tstringdb& table, const SheetLayout& layout, int nr, int nc, const SheetReading& reading);
/// The same in double precision, for a save that keeps the cells as wide as they came: a block's cells as they are,
/// a text's number as it reads, and not-a-number missing.
tdmat read_sheet_exactly(const tstringdb& table, const SheetLayout& layout, int nr, int nc,
                         const SheetReading& reading);

/// Which labels a sheet gives a dataset.
enum class SheetLabels {
    all,       ///< every label cell, empty ones included
    any_text,  ///< every label cell when at least one is not blank; none otherwise
};
/// Labels 1 .. n of the label column (rows) or the label row (columns).
tstrvec read_row_labels(const tstringdb& table, const SheetLayout& layout, int n, SheetLabels which);
tstrvec read_column_labels(const tstringdb& table, const SheetLayout& layout, int n, SheetLabels which);

/// A worksheet's cells from A1 on into the table from cell (c, r) on, the table growing to hold them: numbers in the
/// general format, Booleans as TRUE or FALSE, error values as their texts ("#N/A"). Cost: the cells with a value, with
/// STOP polled among them.
void worksheet_to_table(const Worksheet& sheet, tstringdb& table, int c, int r);
/// How a table's cells go onto a worksheet.
enum class SheetCells {
    /// By their texts alone.
    by_text,
    /// A cell that a workbook gave a value keeps that value's kind until it is written again: a text "12" stays a
    /// text, TRUE a Boolean, #N/A an error value; the others go by their texts.
    as_read,
};
/// The table's cells from (c, r) to its counts on a worksheet from A1; a text that is exactly a number's own text
/// ("12", "0.1", not "007") and a held number go in as numbers. STOP is polled row by row.
Worksheet table_to_worksheet(const tstringdb& table, int c, int r, std::string name,
                             SheetCells cells = SheetCells::by_text);
/// The reference of the first cell, row by row, that holds an error value; empty when none does.
std::string first_error_cell(const Worksheet& sheet);

}  // namespace kovalt
