#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

/// Worksheets hold no more rows or columns than these.
inline constexpr int most_sheet_rows = 1 << 20;
inline constexpr int most_sheet_columns = 1 << 14;

enum class SheetValue : std::uint8_t { empty, number, text, boolean, error };

/// One worksheet as a block of cells from A1 (row 0, column 0) to the last used row and column, whatever cell its used
/// range starts at. A text cell refers to one of the sheet's texts, so repeated texts are held once.
/// Memory: 16 bytes a cell of the block plus the texts; a block that would be mostly empty, as when a value lies far
/// from the others, holds only the cells with a value instead, some 64 bytes each, and then a look-up costs the
/// logarithm of their number.
class Worksheet {
public:
    explicit Worksheet(std::string name = {}) : name(std::move(name)) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    /// Keeps the cells that remain; new ones are empty.
    void resize(int rows, int columns);
    /// Room for so many cells, for a reader that knows roughly how many will come.
    void reserve(std::int64_t cells) {
        if (!sparse_) cells_.reserve(std::size_t(cells));
    }

    /// Empty outside the sheet.
    SheetValue kind(int row, int column) const;
    /// A number, or 1 and 0 for a Boolean; 0 otherwise.
    double number(int row, int column) const;
    /// A text, or the text of an error value such as "#N/A"; empty otherwise.
    std::string_view text(int row, int column) const;
    bool is_empty(int row, int column) const { return kind(row, column) == SheetValue::empty; }

    // Writing grows the sheet as needed; resize first when the size is known.
    void set_number(int row, int column, double x);
    void set_text(int row, int column, std::string_view text);
    void set_boolean(int row, int column, bool value);
    void set_error(int row, int column, std::string_view text);
    void set_empty(int row, int column);

    /// Drops trailing rows and columns that hold no value.
    void trim();

    /// Calls visit(row, column) for each cell that holds a value, row by row. Cost: the cells of the block, or those
    /// with a value when only they are held.
    template <class Visit>
    void for_each_value(const Visit& visit) const {
        if (sparse_) {
            for (const auto& [at, cell] : scattered_) visit(int(at / most_sheet_columns), int(at % most_sheet_columns));
            return;
        }
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) {
                if (cells_[std::size_t(r) * columns_ + c].kind != SheetValue::empty) visit(r, c);
            }
        }
    }

    std::string name;

private:
    struct Cell {
        double number = 0;
        std::uint32_t text = 0;
        SheetValue kind = SheetValue::empty;
    };

    static std::int64_t key(int row, int column) { return std::int64_t{row} * most_sheet_columns + column; }
    Cell& place(int row, int column);
    const Cell* find(int row, int column) const;
    std::uint32_t text_index(std::string_view text);
    void put(int row, int column, const Cell& cell);
    /// From the block to the cells with a value alone.
    void scatter();

    int rows_ = 0, columns_ = 0;
    /// The cells that hold a value.
    std::int64_t values_ = 0;
    std::vector<Cell> cells_;
    /// In place of the block once it would be mostly empty: the cells with a value by row * most_sheet_columns +
    /// column.
    bool sparse_ = false;
    std::map<std::int64_t, Cell> scattered_;
    std::vector<std::string> texts_;
};

/// The values of a spreadsheet file, worksheet by worksheet (its chart, dialog and macro sheets hold no cells and are
/// passed over); formulas are read as their cached results (an empty text where none is stored), dates as their
/// serial numbers, Booleans as Booleans, and formats are neither read nor written.
///
/// Reading goes by the file's first bytes, whatever its extension: a zip archive is read as an Office Open XML
/// workbook, a compound document as a BIFF8 workbook (of the 97 to 2003 versions). A file that is neither, damaged
/// or absurd (an entry that claims more than its compressed bytes can inflate to, a workbook stream cut short within
/// a record or a sheet) throws a FileError naming it before anything of that size is allocated, and so does a workbook
/// without a sheet. What a sheet's own records claim of its size is not believed: a sheet holds the cells that the
/// file gives it, so that one value far from the others costs one cell.
/// Cost: linear in the file's size and in the cells of its sheets' used ranges.
struct Workbook {
    std::vector<Worksheet> sheets;

    static Workbook read(std::string_view path);
    /// The names of the sheets, in order, read without their cells: for a form that lists them as a name is typed.
    /// It refuses what read refuses of the file as a whole, but not a damaged or absurd sheet, nor damaged texts that
    /// the sheets share.
    /// Cost: the workbook's list of sheets, not its cells.
    static std::vector<std::string> sheet_names(std::string_view path);
    /// Writes an Office Open XML workbook (with no sheet, an empty one named "Sheet1"). Texts that read as numbers
    /// stay texts; an error value is a formula of it alone, which read gives back as the error value. The file is
    /// replaced only when it is complete, so a failure or STOP leaves the old one intact.
    void write(std::string_view path) const;
};

/// A workbook file whose sheets are read one at a time, as a run asks for them: it holds the file's bytes and one
/// sheet's cells, not every sheet's. Opening it refuses what Workbook::read refuses of the file as a whole, and a
/// sheet is read as Workbook::read reads it.
class WorkbookFile {
public:
    explicit WorkbookFile(std::string_view path);
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    /// The names of the sheets, in order.
    const std::vector<std::string>& sheet_names() const;
    std::size_t sheet_count() const { return sheet_names().size(); }
    /// Sheet k (from 0) with its cells.
    Worksheet sheet(std::size_t k) const;
    /// Every sheet, each text that several share read once.
    Workbook whole() const;

    class Reader;

private:
    std::unique_ptr<Reader> reader_;
};

/// One of the error values that a formula may name: "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!",
/// "#N/A".
bool is_error_literal(std::string_view text);

/// A cell as a label shows it: a number in the general format, a Boolean as TRUE or FALSE, a text as it is.
std::string sheet_text(const Worksheet& sheet, int row, int column);

/// Names that a workbook allows for sheets that would be named `wanted`, in order. Each of / \ ? * [ ] : becomes "_",
/// and so does an apostrophe at either end; a name is cut to 31 characters as a workbook counts them (one beyond the
/// basic plane counts two); one that an earlier sheet has, case aside, or that a workbook keeps for itself gets " (2)",
/// " (3)" ... within those 31. An empty name becomes "Sheet" and its number from 1.
std::vector<std::string> allowed_sheet_names(std::span<const std::string> wanted);

/// "A1" for (0, 0); "XFD1048576" for the last cell.
std::string cell_reference(int row, int column);

}  // namespace kovalt
