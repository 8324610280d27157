/*
 * Carries the cells of a string table to and from clipboard texts, delimited text files, matrices,
 * datasets and workbooks. Writers walk the rows and columns into one text, matrix or workbook in
 * memory and pass it on whole. Readers split their source into lines and fields, or take typed
 * cells from a matrix or sheet, then size the table to fit and set the cells. Loads open or read
 * their source, and check the wanted matrix or sheet number, before they clear the table, so an
 * exception up to there leaves the old contents in place. Pastes start at the table's current cell
 * instead.
 */
#include "table/table_exchange.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/fields.h"
#include "base/number_text.h"
#include "base/settings.h"
#include "base/strings.h"
#include "base/text_file.h"
#include "base/values.h"
#include "core/cell_text.h"
#include "dataset/dataset.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/scratch_names.h"
#include "platform/user.h"
#include "table/sheet_stack.h"
#include "table/workbook.h"

namespace kovalt {
namespace {

/// A line ends at CR, LF or both; a break at the very end adds no line.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        // With no break left, end is npos and substr takes the whole rest as the last line.
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        // CR LF goes as one break, other sequences as several: "a\r\n\nb" gives "a", "" and "b".
        text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    return lines;
}

/// Every tab ends a field; a tab at the very end adds none; an empty line has none.
std::vector<std::string_view> tab_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t tab = line.find('\t');
        // An empty field between two tabs is kept, so that later fields hold their columns:
        // "a\t\tb" gives "a", "" and "b", while "a\t" gives "a" alone.
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return fields;
}

}  // namespace

std::string CopyGridSelectionToClipboard(const tstringdb& table) {
    const tstringdb::Selection& s = table.selection();
    std::string text;
    // The bottom row and the right column belong to the selection, so both loops include their
    // upper bound.
    for (int r = s.top; r <= s.bottom; ++r) {
        if (r > s.top) text += '\r';
        for (int c = s.left; c <= s.right; ++c) {
            if (c > s.left) text += '\t';
            text += table.getvalue(c, r);
        }
    }
    return text;
}

std::string copyalltoclipboard(const tstringdb& table) {
    std::string text;
    for (int r = 0; r < table.rowcount(); ++r) {
        // The tab after the last cell adds no field when the text is pasted back, because
        // tab_fields ignores a tab at the very end: three cells make three tabs and read as three
        // fields.
        for (int c = 0; c < table.colcount(); ++c) text += table.getvalue(c, r) + '\t';
        text += "\r\n";
    }
    return text;
}

void PasteClipboardIntoGrid(tstringdb& table, std::string_view text) {
    const int r0 = table.row(), c0 = table.col();
    const std::vector<std::string_view> lines = lines_of(text);
    // An empty text leaves the table untouched, its size included.
    if (lines.empty()) return;
    const int nlines = int(lines.size());
    // The extra 1 is the spare row below the block: 3 lines pasted at row 2 fill rows 2 to 4 and
    // need 6 rows.
    if (table.rowcount() < r0 + nlines + 1) table.setrowcount(r0 + nlines + 1);
    for (int i = 0; i < nlines; ++i) {
        const std::vector<std::string_view> fields = tab_fields(lines[i]);
        const int nfields = int(fields.size());
        // An empty line has no field: it asks for no column and leaves the cells of its row as
        // they were, yet still takes up one row of the block.
        if (nfields > 0 && table.colcount() < c0 + nfields + 1) table.setcolcount(c0 + nfields + 1);
        for (int k = 0; k < nfields; ++k) table.setvalue(c0 + k, r0 + i, fields[k]);
    }
}

void PasteClipboardReshapingGrid(tstringdb& table, std::string_view text) {
    // The current cell is noted before the counts change, so that shrinking the table to one
    // column cannot move the start of the paste.
    const int r0 = table.row(), c0 = table.col();
    table.setcolcount(1);
    const std::vector<std::string_view> lines = lines_of(text);
    table.setrowcount(r0 + int(lines.size()));
    for (int i = 0; i < std::ssize(lines); ++i) {
        const std::vector<std::string_view> fields = tab_fields(lines[i]);
        if (table.colcount() < int(fields.size())) table.setcolcount(c0 + int(fields.size()));
        for (int k = 0; k < std::ssize(fields); ++k) table.setvalue(c0 + k, r0 + i, fields[k]);
    }
}

std::string WriteGridToStream(const tstringdb& table) {
    std::string text;
    for (int r = 0; r < table.rowcount(); ++r) {
        for (int c = 0; c < table.colcount(); ++c) {
            const std::string cell = table.getvalue(c, r);
            // A text already in quotes keeps its one pair.
            const bool quoted = cell.size() > 2 && cell.front() == '"' && cell.back() == '"';
            text += '"';
            text += quoted ? std::string_view(cell).substr(1, cell.size() - 2) : std::string_view(cell);
            text += "\"\t";
        }
        text += "\r\n";
    }
    return text;
}

void SaveToText(const tstringdb& table, std::string_view path) { write_file(path, WriteGridToStream(table)); }

void loadfromtext(tstringdb& table, std::string_view path, std::string_view delims, bool quoted_breaks) {
    TextReader reader(path);
    table.clear_all();
    table.setrowcount(1);
    table.setcolcount(1);
    if (delims.empty()) delims = " ,";
    const std::vector<std::string> separators = delimiter_characters(delims);
    int row = 0;
    std::string record;
    while (const std::optional<std::string_view> line = reader.next_line()) {
        // The line is copied into a string of its own because following lines may be appended to
        // it.
        record = *line;
        // The whole record is tested again after each added line, so a field may run over several
        // of them. When the file ends inside an open quote, what was gathered so far becomes the
        // record.
        while (quoted_breaks && ends_in_open_quote(record, separators)) {
            const std::optional<std::string_view> more = reader.next_line();
            if (!more) break;
            record += '\n';
            record += *more;
        }
        const std::vector<std::string> fields = SplitDelimited(record, separators);
        // The count only rises: after a line of 3 fields, one of 2 fails the test (3 - 1 < 2) and
        // leaves 3 columns. A second line of 3 passes it and sets the same count again.
        if (table.colcount() - 1 < std::ssize(fields)) table.setcolcount(int(fields.size()));
        if (fields.empty()) continue;
        if (table.rowcount() - 1 < row) table.setrowcount(row + 1);
        for (int k = 0; k < std::ssize(fields); ++k) table.setvalue(k, row, fields[k]);
        ++row;
    }
}

void loadfromcsv(tstringdb& table, std::string_view path) { loadfromtext(table, path, ",", true); }

void LoadGridFromCommaText(tstringdb& table, std::string_view path) {
    TextReader reader(path);
    // The lines are all held first because their number sets the row count before a cell is
    // filled.
    std::vector<std::string> lines;
    while (const std::optional<std::string_view> line = reader.next_line()) lines.emplace_back(*line);
    table.clear_all();
    table.setrowcount(int(lines.size()));
    for (int i = 0; i < std::ssize(lines); ++i) {
        const std::vector<std::string> fields = split_comma_text(lines[i]);
        for (int k = 0; k < std::min<int>(int(fields.size()), table.colcount()); ++k) {
            table.setvalue(k, i, fields[k].empty() ? " " : fields[k]);
        }
    }
}

void GridToMatrix(const tstringdb& table, tsmat& m) {
    const SheetLayout layout;
    // Row 0 and column 0 hold the labels, so a table of 4 rows and 3 columns gives a 3 by 2
    // matrix.
    const int nr = table.rowcount() - 1, nc = table.colcount() - 1;
    m = read_sheet(table, layout, nr, nc, {.large_is_missing = false});
    // The labels must follow the assignment to m above, which replaces the matrix as a whole.
    m.rdvn = read_row_labels(table, layout, nr, SheetLabels::all);
    m.cdvn = read_column_labels(table, layout, nc, SheetLabels::all);
}

void SaveToKOVALT(const tstringdb& table, std::string_view name) {
    tsmat m;
    GridToMatrix(table, m);
    save_dataset(name, m);
}

KeptDataset loadfromkovalt(tstringdb& table, std::string_view name, int mat) {
    tdmatds m = open_dataset<tdmatds>(name);
    if (mat < 1 || mat > m.nm()) throw FileError(fmt::format("{} has no matrix {}.", name, mat));
    // The cell type is asked for while the input file is still open; the file is closed as soon as
    // the matrix is loaded.
    const datatype dt = m.ds.infile().dt();
    m.loaddat(mat);
    m.ds.closeinfile();
    const SheetFill fill{.missing_as_number = true, .corner = m.mdvn.labelget(mat)};
    table.clear_all();
    table.setcolcount(m.nc() + 1);
    table.setrowcount(m.nr() + 1);
    // The title is copied while m is still whole, before take_matrix below.
    const std::string title = m.title;
    fill_sheet_as_stored(table, SheetLayout{}, m.take_matrix(), dt, fill);
    return {dt, title};
}

namespace {

/// Labels go in only beside the first row or column of the table.
void place_matrix(tstringdb& table, const tmat& m, int c, int r, const std::function<float(int, int)>& cell) {
    const SheetLayout layout{.label_row = 0, .label_column = 0, .first_row = r + 1, .first_column = c + 1};
    // With c = 0 and r = 5 the matrix starts in row 6, column 1; its row labels go into column 0,
    // and its column labels are left out because row 0 is not next to it.
    fill_sheet(table, layout, m, m.nr(), m.nc(), cell, {.row_labels = c == 0, .column_labels = r == 0});
}

}  // namespace

void copyfromtmat(tstringdb& table, const tsmat3& m, int k, int c, int r) {
    // The matrix gives place_matrix its counts and labels, and the lambda gives the cells, which
    // here need the matrix number k as well.
    place_matrix(table, m, c, r, [&](int i, int j) { return m(k, i, j); });
}

void copyfromtmat(tstringdb& table, const tsmat& m, int c, int r) {
    place_matrix(table, m, c, r, [&](int i, int j) { return m(i, j); });
}

namespace {

/// The table on one sheet; a text that reads back as itself from its number becomes that number, so that ids such
/// as "007" and texts such as "1.50" stay as they were typed.
Workbook table_workbook(const tstringdb& table, std::string sheetname) {
    Workbook book;
    book.sheets.push_back(table_to_worksheet(table, 0, 0, std::move(sheetname)));
    return book;
}

/// At most 31 characters, none of those that a sheet name may not hold, and not empty.
std::string sheet_name_from(std::string_view wanted) {
    std::string name;
    // A refused character is replaced, not dropped: "Q1/Q2" becomes "Q1_Q2".
    for (const char ch : wanted) name += std::string_view("[]:*?/\\").find(ch) == std::string_view::npos ? ch : '_';
    name = Trim(name);
    while (name.starts_with('\'')) name.erase(0, 1);
    while (name.ends_with('\'')) name.pop_back();
    if (name.size() > 31) name.resize(31);
    return name.empty() ? "Sheet1" : name;
}

}  // namespace

void SaveGridToWorkbook(const tstringdb& table, std::string_view path) {
    // The quotes must go first, since a closing quote would stand behind the extension.
    table_workbook(table, "Sheet1").write(without_extension(StripQuotes(path)) + ".xlsx");
}

std::string transferToExcel(const tstringdb& table, std::string_view sheetname) {
    // The cleaned name serves the file as well as the sheet. It holds no slash or backslash, so
    // the joined path names a file directly in the scratch folder.
    const std::string name = sheet_name_from(sheetname);
    // Kept at the end: the spreadsheet program may still show it, and the user may have saved changes into it.
    const std::string path = take_scratch_file(
        join_path(settings.ScratchPath.empty() ? TempFolder() : settings.ScratchPath, name + ".xlsx"), {.keep = true});
    table_workbook(table, name).write(path);
    // The workbook is complete on disk before it is opened. The lambda holds its own copy of path,
    // because it may run after this function has returned.
    open_with_desktop(path, [path] { ErrorMessage(fmt::format("No spreadsheet program could open {}.", path)); });
    return path;
}

void loadfromexcel(tstringdb& table, std::string_view path, int sheet, int maxnr, int maxnc) {
    const Workbook book = Workbook::read(path);
    if (sheet < 1 || sheet > std::ssize(book.sheets)) throw FileError(fmt::format("{} has no sheet {}.", path, sheet));
    const Worksheet& in = book.sheets[sheet - 1];
    table.clear_all();
    // A limit leaves out the label row or column: maxnr = 10 makes 11 rows.
    table.setrowcount(maxnr != 0 ? maxnr + 1 : in.rows());
    table.setcolcount(maxnc != 0 ? maxnc + 1 : in.columns());
    // A limit beyond the sheet's used area leaves the surplus rows and columns empty.
    for (int r = 0; r < std::min(table.rowcount(), in.rows()); ++r) {
        for (int c = 0; c < std::min(table.colcount(), in.columns()); ++c) {
            switch (in.kind(r, c)) {
                case SheetValue::empty: break;
                case SheetValue::number: table.setvalue(c, r, FloatToStr(in.number(r, c))); break;
                case SheetValue::boolean: table.setvalue(c, r, in.number(r, c) != 0 ? "TRUE" : "FALSE"); break;
                case SheetValue::text: table.setvalue(c, r, in.text(r, c)); break;
                // Cells to the left of the error in the same row have been set already and stay
                // too.
                case SheetValue::error:
                    ShowMessage("Excel sheet contains #Null! values. Change these to something else and try again.");
                    table.setcurrent(table.col(), 0);
                    return;
            }
        }
    }
    table.setcurrent(table.col(), 0);
}

}  // namespace kovalt
