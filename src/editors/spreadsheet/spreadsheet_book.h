#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dataset/kept_cells.h"
#include "table/sheet_stack.h"

namespace kovalt {

/// The spreadsheet editor's sheets lie as worksheets do: the data always start at B2.
inline constexpr const SheetLayout& spreadsheet_layout = worksheet_layout;

/// The kind of file an editor holds.
enum class filetype { ft_unknown, ft_kovalt5, ft_kovalt7, ft_excel, ft_csv };

/// By the extension of the last path component, case ignored: none, ".##h" or ".##d" a dataset of header and data
/// files, ".kov" the single-file form, ".xls" or ".xlsx" a workbook, ".csv" comma text; any other none.
filetype file_kind(std::string_view name);

/// The dataset that a save of kind `ft` writes for the editor's file `name`: in the single-file form (`ft_kovalt7`)
/// the name ending ".kov"; else the dataset of the name, or for a workbook or comma text the one beside it.
std::string dataset_target(std::string_view name, filetype ft);
/// The workbook written for `name`: the name with ".xlsx" for its extension, since the newer form is the one written,
/// even where the older one was asked for.
std::string workbook_target(std::string_view name);

/// The last used row and column of a sheet, label cells included; 2 and 2 for a sheet without content.
struct UsedDimensions {
    int lastrow = 2;
    int lastcol = 2;
};
UsedDimensions getuseddimensions(const tstringdb& table);

enum class SymmetrizeMethod { maximum, minimum, average };
enum class SymmetrizeMissing { both_missing, choose_non_missing };
enum class Comparison { greater, greater_or_equal, equal, less_or_equal, less };

/// The spreadsheet editor's sheets and what its file and editing commands do to them, without a window. The commands
/// that read numbers read them one way: a blank cell and "-" are 0, and a text that is no number stops the command
/// with the Error "Cell does not contain a float value". A cell is missing when it is blank or at least 1E37.
class SpreadsheetBook {
public:
    SheetStack sheets{spreadsheet_layout};
    std::string filename = "untitled";
    filetype presentft = filetype::ft_kovalt5;
    /// Of the dataset opened last; a workbook, comma text or New leaves none.
    KeptDataset kept;
    /// Told how many of how many matrices a dataset's load has read, and 0 of 0 at its end.
    std::function<void(int done, int total)> progress;

    /// A new last sheet for an nr x nc matrix, active.
    SheetPage& buildonesheet(int nr, int nc);
    /// The active sheet's table; null without sheets.
    tstringdb* activegrid();

    // Files. Each builds the sheets of its file apart and takes them in place of the old ones only once it has read
    // the whole file, so a file that cannot be read, or fails part way, leaves the sheets, the file name and the kind
    // as they were.
    /// By the kind of the name (`file_kind`), which becomes the file name once its sheets are in. Throws Error for a
    /// kind that cannot be opened.
    void open(std::string_view name);
    /// One sheet for each matrix, numbers held with every digit, missing cells blank, "ID" in the corner; the kind
    /// becomes `ft`, and its cell type and title are kept for the saves.
    void openfromkovalt(std::string_view name, filetype ft);
    /// One sheet for each worksheet, its cell A1 in the corner (1, 1). A worksheet that holds an error value is shown
    /// up to it, with a message, and the others load.
    void openfromexcel(std::string_view name);
    void load_workbook(const Workbook& book);
    /// One sheet, the file's first field in the corner (1, 1).
    void openfromcsv(std::string_view name);
    /// Every sheet as one matrix of one dataset, all of the largest used size: cells a sheet lacks are missing, and
    /// labels beyond the active sheet's come from the first sheet that has them. Written under the `dataset_target`
    /// of the file name, which it returns: over an opened dataset with its title, in its cell type where that holds
    /// every cell (`CellTypeChoice`); else in single precision.
    std::string savetokovalt(filetype ft);
    /// The active sheet from its corner (1, 1) as the one worksheet of a workbook, written under the
    /// `workbook_target` of the file name, which it returns; none without sheets.
    std::string savetoexcel();
    /// One dataset a sheet, each of its own used size, named by its caption (separators replaced by "_") or its
    /// number; blank cells are missing. Returns the number of datasets.
    int save_multiple();

    // Editing commands, on the active sheet unless they say otherwise; with no sheet they do nothing.
    /// The first matrix of a dataset as new columns after the last one.
    void insert_columns_from_file(std::string_view name);
    /// On every sheet.
    void insert_columns(const tstringdb::Selection& s);
    void insert_rows(const tstringdb::Selection& s);
    void delete_columns(const tstringdb::Selection& s);
    void delete_rows(const tstringdb::Selection& s);
    /// The data rows of every sheet in the order of the active sheet's column c; the label row stays.
    void sort_rows(int c, bool descending);
    /// A copy of the active sheet as the new last sheet, active.
    SheetPage* copy_sheet();
    /// Uniform numbers in [0, 1), row by row, in the selection's data cells.
    void random(const tstringdb::Selection& s);
    void transpose();
    /// False, with nothing changed, when the sheet is not square.
    bool symmetrize(SymmetrizeMethod method, SymmetrizeMissing rule);
    void dichotomize(Comparison comparison, double cutoff);
    void set_diagonal(std::string_view text);
    void reverse();
    /// Up to the used size, or to the current cell (c, r) beyond it.
    void blanks_to_zeros(int c, int r);
    /// False, with nothing changed, when the sheet is not square.
    bool missings_from_mirrors();
    void copy_row_labels_to_columns();
    void copy_column_labels_to_rows();
    /// Drops the empty rows and columns beyond the used size.
    UsedDimensions trim_to_used();
    /// In symmetric editing, a typed cell's text goes to its mirror on a square sheet.
    void mirror(int c, int r);

private:
    double number(const tstringdb& table, int c, int r) const;
    bool is_missing_cell(const tstringdb& table, int c, int r) const;
    void write_number(tstringdb& table, int c, int r, double x);
};

}  // namespace kovalt
