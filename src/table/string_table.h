#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/matrix.h"
#include "table/workbook.h"

namespace kovalt {

/// A cases-by-variables table of texts: row 0 names the variables, column 0 holds the case ids, and (0, 0) is the
/// corner. Every cell operation takes the column first and the row second, both from 0. Values are parsed from their
/// texts on each access; nothing is cached. A cell may instead hold a single-precision number (`setsingle`): its text
/// is made when it is read, and `held` gives the number itself. A whole matrix can back a block of cells
/// (`setblock`), as when a table is filled from a dataset: its cells hold its numbers, and its missing cells are empty,
/// until they are written, so a large matrix costs neither texts nor copies until it is shown or edited. Inserting,
/// deleting or exchanging rows or columns first gives the block's cells storage of their own. Lowering a count hides
/// the cells beyond it without emptying them, and they come back when the count grows again; `clear_all` empties them
/// too.
///
/// Cost: a cell access is constant; a lookup of a variable is linear in the columns; a sort is by diminishing
/// increments, O(n^1.5) comparisons of rows; inserting or deleting a row or column moves the cells after it.
class tstringdb {
public:
    tstringdb();

    /// The most rows, and the most columns, that a table shown in a view may have: a view lays its rows and columns
    /// out in pixels that an int counts, and keeps a few bytes for each.
    static constexpr int most_lines = 10'000'000;
    /// Throws Error, in words, for a count beyond `most_lines`: an editor asks it of a count that a user gives.
    static void require_count(std::int64_t count, bool rows);

    int rowcount() const { return rows_; }
    int colcount() const { return columns_; }
    /// At least 1 each; the fixed rows and columns shrink with them.
    void setrowcount(int rows);
    void setcolcount(int columns);

    // Values.
    std::string getvalue(int c, int r) const;
    void setvalue(int c, int r, std::string_view text);
    /// 1E38 for a text that is no number.
    double getreal(int c, int r) const;
    /// The shortest text that reads back as the same single-precision value ("0.1").
    void setreal(int c, int r, double x);
    /// Holds x itself; its text is `single_text(x)`.
    void setsingle(int c, int r, float x);
    /// The number a cell holds, when it holds one rather than a text.
    std::optional<float> held(int c, int r) const;
    /// A text that a workbook gave as a value of this kind (its number in the general format, TRUE or FALSE, an
    /// error's text), so that a sheet read from a file keeps its texts, Booleans and errors apart from numbers
    /// whatever they look like. The kind goes when the cell is written again.
    void set_read_value(int c, int r, std::string_view text, SheetValue kind);
    /// The kind that a workbook gave the cell; empty for one written otherwise, or since.
    SheetValue read_kind(int c, int r) const;
    /// A held number, or the text's number in single precision; none for a word or a number beyond the singles.
    std::optional<float> single(int c, int r) const;
    /// The matrix backs the cells from (c, r) on, in place of whatever they held; its missing cells are empty, or,
    /// with `missing_as_number`, hold the missing value. The counts do not change.
    void setblock(int c, int r, tsmat m, bool missing_as_number = false);
    /// The same for cells wider than singles, as a dataset of integers or doubles has them: each is the text that
    /// reads back as the same double (`double_text`), made when it is read, so that it keeps every digit.
    void setblock(int c, int r, tdmat m, bool missing_as_number = false);
    struct BlockView {
        int c = 0, r = 0;
        /// One of the two backs the block.
        const tsmat* m = nullptr;
        const tdmat* wide = nullptr;
        bool missing_as_number = false;
    };
    /// The matrix that backs a block of cells, if any.
    std::optional<BlockView> block() const;
    /// Whether a cell was written since the block was set, or lies outside it and holds anything: the cells that the
    /// block does not answer for. Only rows below `written_rows(c)` can be.
    bool written(int c, int r) const;
    int written_rows(int c) const;
    /// One past the last column, and one past the last row of column c, that may hold anything, within the counts:
    /// so a look for the cells in use costs what the table stores, not what its counts span.
    int filled_columns() const;
    int filled_rows(int c) const;
    bool isempty(int c, int r) const;
    void setempty(int c, int r) { setvalue(c, r, {}); }
    /// Hands every text within the counts to `edit`, to be changed in place; held numbers and empty cells are passed
    /// over. Cost: one look at each cell, and the calls for the texts.
    void edit_texts(const std::function<void(std::string& text)>& edit);
    bool isemptyrow(int r) const;
    /// Empty, exactly "?", or a word that the list `missing` matches, blanks and commas aside.
    bool ismissing(int c, int r) const;
    /// A number with ".", or a text that reads as the missing value.
    bool isnumeric(int c, int r) const;
    /// "#" first in the name: numeric; "$": textual; otherwise every case must be numeric.
    bool isnumericvar(int c) const;

    // Variables.
    int getvarnum(std::string_view varname, bool addifabsent, std::string_view defaultvalue, bool ignoreswitches);
    int findvariable(std::string_view varname) const;
    int findorcreatevariable(std::string_view varname);
    void addvariable(std::string_view varname, std::string_view defaultvalue = {});
    void deletevariable(std::string_view name);
    std::string getvarname(int c) const { return getvalue(c, 0); }
    void setvarname(int c, std::string_view name) { setvalue(c, 0, name); }
    void cleanvarnames();

    // Special columns.
    int lookupidcol(int def);
    int getfromcol();
    int getegocol();
    int gettocol();
    std::string getid(int r) const { return getvalue(idcol, r); }
    void setid(int r, std::string_view id) { setvalue(idcol, r, id); }
    std::string fromnode(int r) const { return getvalue(fromcol, r); }
    std::string egonode(int r) const { return getvalue(egocol, r); }
    std::string tonode(int r) const { return getvalue(tocol, r); }
    int findfromto(std::string_view fromstr, std::string_view tostr) const;

    // Cases.
    bool addcase(std::string_view idstr, std::string_view active);
    bool isactive(int r) const { return getvalue(activecol, r) == "Yes"; }
    void setactive(std::string_view v);

    // Column display. A width is in pixels, as `measure` gives the width of a text.
    void setcoldec(int c, int decimals);
    int getcoldec(int c) const;
    void setcolwidth(int c, int width);
    int getcolwidth(int c) const;
    int getmaxwidth(int c, bool includefirst) const;
    /// The text a view shows: with `usenumeric` on, a number outside row 0 and column 0 in fixed point with as many
    /// decimals as its column's count (taken positive), so "2.5" shows as "2.50" under 2; any other text as it is.
    std::string shown(int c, int r) const;
    int setautowidth(int c);
    int setautodec(int c);

    // Structure.
    bool validrow(int r) const { return r >= 0 && r < rows_; }
    bool validcol(int c) const { return c >= 0 && c < columns_; }
    void insertcol(int c);
    void insertrow(int r);
    /// -1: the current column.
    void deletecol(int c);
    void deleterow(int r);
    /// A selection over every row deletes its columns; any other selection is emptied.
    void Deleteselection();
    void selectall() { setselection(0, 0, columns_ - 1, rows_ - 1); }
    void setselection(int left, int top, int right, int bottom);
    /// Empties every cell within the counts; the counts stay.
    void clear();
    /// Empties every cell, hidden ones included: what a load starts from.
    void clear_all();
    void copygrid(const tstringdb& grid);
    /// Copies the selected columns (all but column 0 when one column is selected) to new columns at grid's end.
    void moveselectionto(tstringdb& grid) const;
    void mergefrom(const tstringdb& src);
    void swapcolumns(int i, int j);
    void swaprows(int i, int j);
    /// The highest column and row that hold a text; 0 when none does.
    void getuseddimensions(int& nr, int& nc) const;

    // Ordering.
    bool columnslessthan(int i, int j) const { return getvalue(i, 0) < getvalue(j, 0); }
    bool rowslessthan(int c, int i, int j) const;
    bool rowsmorethan(int c, int i, int j) const;
    /// Rows 1 on; "d" descending, any other direction ascending.
    void sortrows(int c, char dir);
    void sortcolumnsalphabetically();

    // What a user's actions do to the table, for its view.
    /// A press of Delete.
    void KeyDown_delete() { Deleteselection(); }
    /// Moving to another cell: in symmetric mode on a square grid the cell's text is mirrored.
    void click();
    /// A click on a fixed cell toggles the fixed row or column it lies in.
    void FixedCellClick(int c, int r);
    /// A double click on row 0 sorts on the current column, each time the other way.
    void DblClick();

    struct Selection {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    const Selection& selection() const { return selection_; }
    int col() const { return col_; }
    int row() const { return row_; }
    void setcurrent(int c, int r);

    std::string missing = "@.i|@.a|@na";
    int w = 0;
    int d = -3;
    bool sortedascending = false;
    bool usenumeric = false;
    int fromcol = -1, tocol = -1, idcol = 0, egocol = -1, activecol = 1;
    bool hasvars = false;
    bool ctrlclick = false;
    bool columnselect = true;
    bool sortondblclick = true;
    bool symmetricmode = false;
    int fixedrows = 0, fixedcols = 0;
    /// The width of a text in pixels; the view sets its font's. By default 7 pixels a character.
    std::function<int(std::string_view)> measure;

private:
    struct Cell {
        enum class Kind : std::uint8_t { unset, text, number };
        std::string text;
        float number = 0;
        Kind kind = Kind::unset;
        SheetValue read = SheetValue::empty;
    };
    struct Block {
        int c = 0, r = 0;
        tsmat m;
        /// Backs the cells in place of `m` when `is_wide`.
        tdmat wide;
        bool is_wide = false;
        bool missing_as_number = false;

        int nr() const { return is_wide ? wide.nr() : m.nr(); }
        int nc() const { return is_wide ? wide.nc() : m.nc(); }
    };
    struct Column {
        std::vector<Cell> cells;
        std::optional<int> decimals;
        int width = 64;
    };
    /// Storage for the cell, growing as needed.
    Cell& at(int c, int r);
    const Column* column(int c) const { return c >= 0 && c < std::ssize(store_) ? &store_[c] : nullptr; }
    const Cell* cell(int c, int r) const;
    /// What a cell holds, explicitly: empty, a text or a number.
    Cell snapshot(int c, int r) const;
    void setcell(int c, int r, const Cell& value);
    /// Gives the block's cells storage of their own, and drops the block.
    void materialize();
    void place_block(Block block);
    void copycolumn(const tstringdb& from, int source, int target);
    int special_column(std::string_view keywords) const;

    int rows_ = 1, columns_ = 1;
    std::vector<Column> store_;
    std::optional<Block> block_;
    Selection selection_;
    int col_ = 0, row_ = 0;
};

/// Shortest text that reads back as the same single-precision value, in the general format (2, 0.1, 1E38).
std::string single_text(double x);
/// Shortest text that reads back as the same double, in the general format (84621094, 43769.37569088106).
std::string double_text(double x);

}  // namespace kovalt
