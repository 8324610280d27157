#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/datatype.h"
#include "core/labels.h"
#include "table/string_table.h"

namespace kovalt {

// What the DL editor's grid holds, and how the data and its labels are found in it. The grid's cells are (column,
// row), both from 0.

/// The row layouts a grid may hold, by their place in the editor's list.
enum class DLLayout {
    none = -1,
    full_matrix,
    nodelist1,
    nodelist2,
    edgelist1,
    edgelist2,
    edgelist23,
    edgelist3,
    edgearray1,
    edgearray2,
    piles,
    valued_piles,
    nodearray1,
    nodearray2,
    nodearray2b,
    nodeatt,
};

/// The list's items, in order.
inline constexpr std::array<std::string_view, 15> dl_layout_captions = {
    "Full matrix ",
    "Nodelist1 (ego alter1 alter2 ...)",
    "Nodelist2 (woman event1 event2 ...)",
    "Edgelist1 ego alter [value])",
    "Edgelist2 (person to event ties)",
    "Edgelist23 (node node relation [value])",
    "Edgelist3 (person event relation [value])",
    "Edgearray1 (ego alter rel1 rel2 ..)",
    "Edgearray2 (person event rel1 rel2 ..)",
    "Piles (1-mode)",
    "Valued piles (NOT IMPLEMENTED YET)",
    "NodeArray1 (ego relation alter1 alter2 ...)",
    "NodeArray2 (actor relation event1 ev2 ...)",
    "NodeArray2b (relation actor ev1 ev2 ...)",
    "NodeAtt (actor attribute [value])",
};

/// Whether a further tie between the same pair counts again or is only there.
enum class DuplicateTies { sum, ignore };

/// The editor's options at the moment of a save.
struct DLOptions {
    DLLayout layout = DLLayout::none;
    bool row_headings = false;
    bool col_headings = false;
    bool sort_alphabetically = false;
    bool symmetrize = false;
    bool recode_to_zero = false;
    /// Projects the column nodes of a three-column list onto each other.
    bool convert = false;
    DuplicateTies duplicates = DuplicateTies::sum;
    std::string title;
    /// The label of a full matrix: the worksheet last loaded into the grid, if any.
    std::string sheet_name;
    /// The cell type of the dataset last loaded into the grid, which a save in any layout keeps, with every digit of
    /// its cells, where that type holds them all (`CellTypeChoice`); none for data typed, pasted or read from text,
    /// which are saved as singles.
    datatype kept_type = datatype::nodt;
};

/// The labels of the dataset that a grid stands for, in the order met: the sort, when asked for, is left to
/// `sorted_order`, so that each cell can still be placed by where it was met. `matrices` is empty for the layouts
/// that gather none.
struct GatheredLabels {
    tstrvec rows, columns, matrices;
    /// Where the data start: 1 when row 0 holds headings, and 1 when column 0 does.
    int firstrow = 0;
    int firstcol = 0;
};

/// Without blanks and control characters at both ends of every cell, and then without the tabs inside.
void runtrim(tstringdb& grid);
/// Fits the counts to the last row and column that hold a text; an empty grid becomes one cell.
void fit_to_contents(tstringdb& grid);
/// The last column of the unbroken run of texts in row r from column `first`; first - 1 when that cell is empty.
int getlastcol(const tstringdb& grid, int r, int first);

/// Trims every cell at both ends, then gathers the labels of the layout. Nothing when no layout is chosen.
/// Lookups and "add if new" are by hash, so the cost is linear in the cells.
GatheredLabels getlabels(tstringdb& grid, const DLOptions& options);
/// The same for a grid that has been trimmed.
GatheredLabels gather_labels(const tstringdb& grid, const DLOptions& options);

/// How a list of labels is ordered: as met; ascending, as numbers where both labels are numbers, else by character
/// codes (rows and columns); ascending by character codes (relations).
enum class LabelSort { as_met, numbers_first, texts };

/// The order of the labels (positions in the list), by the diminishing-increment sort, whose order of equal labels
/// shows.
[[nodiscard]] tivec label_order(const tstrvec& labels, LabelSort sort);
/// The labels in that order.
[[nodiscard]] tstrvec in_order(const tstrvec& labels, const tivec& order);

/// The dataset that a save would write, for the view's "Matrix dimensions": its sizes, in the log's words.
std::string dimensions_report(tstringdb& grid, const DLOptions& options);

}  // namespace kovalt
