#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dataset/kept_cells.h"
#include "table/sheet_stack.h"

namespace kovalt {

/// The kinds of file the grid matrix editor tells apart by their extensions.
enum class exttype { kov, xls, csv, txt, dl, vna };

/// The kind of a file extension, case ignored; an empty one is a dataset's. Throws Error for one of no known kind.
exttype GetExtType(std::string_view extension);

// Labelled matrices between a text table and a dataset, in the grid matrix editor's layout: labels in row 1 and
// column 1, cells from row 2 and column 2 on.

/// The texts of column 1 from row 2 to the last row, empty ones included.
void GridRowLabels(tstrvec& labels, const tstringdb& grid);
/// The texts of row 1 from column 2 to the last column.
void GridColumnLabels(tstrvec& labels, const tstringdb& grid);
/// The cells from (firstrow, firstcol) to (lastrow, lastcol), -1 meaning the last, into m from its cell (1, 1) on, as
/// far as m reaches; a text that is no number is missing.
void GridCellsToDataset(tsmat& m, const tstringdb& grid, int firstrow, int firstcol, int lastrow, int lastcol);
/// A matrix of the table's cells after `rowoffset` rows and `coloffset` columns, each with the labels of its row and
/// column beside it: row labels in column `coloffset` and column labels in row `rowoffset`.
void GridToDataset(tsmat& m, const tstringdb& grid, int rowoffset, int coloffset);
/// Replaces the table by the matrix, its labels and its numbers held; a missing cell is empty.
void DatasetToGrid(tstringdb& grid, const tsmat& m);

/// What a fill changes, and to what.
struct FillRequest {
    enum class Replace { all, blank, specified } replace = Replace::blank;
    /// For `specified`.
    double replace_value = missing;
    double fill_value = 0;
    /// Data positions, from 1.
    int from_row = 1, from_column = 1, to_row = 1, to_column = 1;
    bool all_sheets = false;
};

/// The sheets of the grid matrix editor: one sheet a matrix, the data numbers in row 0 and column 0 of each table,
/// the labels in row 1 and column 1, and matrix cell (i, j) in table cell (j + 1, i + 1). A sheet's caption is its
/// matrix's label. Numbers loaded from a dataset are held as they are, so an untouched cell saves its exact value.
class GridBook {
public:
    static constexpr SheetLayout layout{.label_row = 1,
                                        .label_column = 1,
                                        .first_row = 2,
                                        .first_column = 2,
                                        .heading = SheetHeading::table,
                                        .shown_from = 1};

    /// Three empty sheets, "Sheet 1" to "Sheet 3".
    GridBook();

    SheetStack& stack() { return stack_; }
    const SheetStack& stack() const { return stack_; }

    /// By the extension (none: a dataset): a dataset, a workbook or a CSV file; a text, DL or VNA file loads nothing.
    /// Throws Error for an extension of no known kind, leaving the sheets as they were.
    void loadfile(std::string_view path);
    /// Replaces every sheet by the matrices of a dataset, once it has been read, their numbers held with every digit;
    /// the dataset's cell type and title are kept for the saves.
    void loadkovalt(std::string_view name);
    /// Replaces every sheet by the worksheets of a workbook, cell A1 at table cell (1, 1), once it has been read.
    void loadexcel(std::string_view path);
    /// A new sheet of a CSV file, named after it, its first field at table cell (1, 1).
    void loadcsv(std::string_view path);

    /// Throws Error, in words, when there is no sheet to save. Each save asks it first.
    void require_sheets() const;
    /// One dataset of every sheet, as large as the largest used sheet (its numbering counts): cells a sheet lacks are
    /// missing, and each label comes from the first sheet that has one there. After a dataset was loaded, it has that
    /// dataset's title, and its cell type where that holds every cell (`CellTypeChoice`); else single precision. It
    /// throws Error, writing nothing, when the sheets hold no data.
    void saveallkovalt(std::string_view name) const;
    /// Every sheet on a worksheet, table cell (1, 1) at A1. Returns the file written: ".xlsx" in place of ".xls".
    std::string saveexcel(std::string_view path) const;
    /// The sheet shown, its numbering included, as comma-separated text.
    void savetext(std::string_view path) const;

    struct Dimensions {
        int rows = 0, columns = 0, sheets = 0;
    };
    /// The data rows and columns of the sheet shown, and the number of sheets.
    Dimensions getdimensions() const;
    /// The most sheets that Dimensions makes: each is a view of its own in the window, which costs time and memory.
    static constexpr int most_sheets = 1000;
    /// Every sheet to rows x columns of data, keeping the cells that fit; sheets removed from the end, or added
    /// (named by their places) as large as the others. Throws Error, changing nothing, for more sheets than
    /// `most_sheets` or more rows or columns than a sheet holds.
    void setdimensions(int rows, int columns, int sheets);
    /// The data numbers in row 0 and column 0 of the sheet shown.
    void autonumber();
    void fillvalues(const FillRequest& request);

private:
    SheetStack stack_{layout};
    /// Of the dataset loaded last; a workbook leaves none.
    KeptDataset kept_;
};

}  // namespace kovalt
