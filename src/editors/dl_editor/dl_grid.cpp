/*
 * Finds the labels of the dataset that a DL grid stands for, by walking its rows as the chosen
 * layout prescribes, and puts such labels in order. getlabels trims the grid and hands it to
 * gather_labels, which needs trimmed cells because an empty cell ends a run of labels. The result
 * keeps the labels in the order met; label_order makes a permutation of them and in_order applies
 * it, so the gathered list itself does not change. dimensions_report goes through getlabels too,
 * so asking for the sizes also trims the caller's grid.
 */
#include "editors/dl_editor/dl_grid.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/shell_sort.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "core/value_index.h"
#include "table/sheet_stack.h"

namespace kovalt {
namespace {

/// Labels added only when new and not empty.
class NewLabels {
public:
    void add(const std::string& text) {
        if (!text.empty()) index_.appendifnew(text);
    }
    tstrvec values() const { return index_.values(); }

private:
    LabelIndex index_;
};

// True for the layouts whose rows and columns are one set of nodes; gather_labels then returns the
// row labels as the column labels too. A layout not listed here counts as having two sets.
bool one_mode(DLLayout layout) {
    switch (layout) {
        case DLLayout::nodelist1:
        case DLLayout::edgelist1:
        case DLLayout::edgelist23:
        case DLLayout::edgearray1:
        case DLLayout::piles:
        case DLLayout::valued_piles:
        case DLLayout::nodearray1: return true;
        default: return false;
    }
}

/// Each text of the run from column c of row r, up to its first empty cell; `skip_last` leaves the run's last out.
template <class Visit>
void for_each_in_run(const tstringdb& grid, int r, int c, bool skip_last, Visit visit) {
    // With texts in columns 1 to 3 the last is 3, or 2 with `skip_last`. An empty first cell gives
    // a last below c, so nothing is visited.
    const int last = getlastcol(grid, r, c) - (skip_last ? 1 : 0);
    for (int j = c; j <= last; ++j) visit(grid.getvalue(j, r));
}

}  // namespace

void runtrim(tstringdb& grid) {
    grid.edit_texts([](std::string& text) {
        text = Trim(text);
        std::erase(text, '\t');
    });
}

void fit_to_contents(tstringdb& grid) {
    // Positions count from 0, so a last text in row 4 leaves 5 rows.
    const UsedCells used = used_cells(grid);
    grid.setrowcount(used.last_row + 1);
    grid.setcolcount(used.last_column + 1);
}

int getlastcol(const tstringdb& grid, int r, int first) {
    int c = first;
    while (c < grid.colcount() && !grid.isempty(c, r)) ++c;
    return c - 1;
}

GatheredLabels getlabels(tstringdb& grid, const DLOptions& options) {
    if (options.layout != DLLayout::none) grid.edit_texts([](std::string& text) { text = Trim(text); });
    return gather_labels(grid, options);
}

GatheredLabels gather_labels(const tstringdb& grid, const DLOptions& options) {
    GatheredLabels labels;
    if (options.layout == DLLayout::none) return labels;
    const int fc = labels.firstcol = options.row_headings ? 1 : 0;
    const int fr = labels.firstrow = options.col_headings ? 1 : 0;
    const int nr = grid.rowcount(), nc = grid.colcount();
    // Field k of a row, counted from 1 after the heading column: field 1 is column 1 with row
    // headings and column 0 without.
    const auto field = [&](int r, int k) { return grid.getvalue(fc + k - 1, r); };
    NewLabels rows, columns, matrices;
    switch (options.layout) {
        case DLLayout::none: break;
        case DLLayout::full_matrix:
            // A full matrix returns from inside the switch and bypasses NewLabels, so that
            // repeated or empty headings keep their place and the label counts match the cells.
            // Without headings the labels are numbers from 1: if row 0 holds the column headings,
            // grid row 1 gets 1 - 1 + 1 = 1.
            for (int r = fr; r < nr; ++r)
                labels.rows.append(options.row_headings ? grid.getvalue(0, r) : std::to_string(r - fr + 1));
            for (int c = fc; c < nc; ++c)
                labels.columns.append(options.col_headings ? grid.getvalue(c, 0) : std::to_string(c - fc + 1));
            return labels;
        case DLLayout::nodelist1:
            // A row without an ego names nobody; the egos of later rows still count.
            for (int r = fr; r < nr; ++r) rows.add(field(r, 1));
            // A second pass, so that all egos come before the labels met only as alters: the rows
            // "a x" and "b y" give a, b, x, y.
            for (int r = fr; r < nr; ++r) for_each_in_run(grid, r, fc + 1, false, [&](const auto& t) { rows.add(t); });
            break;
        case DLLayout::nodelist2:
            for (int r = fr; r < nr; ++r) {
                rows.add(field(r, 1));
                for_each_in_run(grid, r, fc + 1, false, [&](const auto& t) { columns.add(t); });
            }
            break;
        case DLLayout::edgelist1:
        case DLLayout::edgearray1:
        case DLLayout::edgelist23:
            for (int r = fr; r < nr; ++r) {
                rows.add(field(r, 1));
                rows.add(field(r, 2));
                if (options.layout == DLLayout::edgelist23) matrices.add(field(r, 3));
            }
            break;
        case DLLayout::edgelist2:
        case DLLayout::edgearray2:
        case DLLayout::nodeatt:
        case DLLayout::edgelist3:
            for (int r = fr; r < nr; ++r) {
                rows.add(field(r, 1));
                columns.add(field(r, 2));
                if (options.layout == DLLayout::edgelist3) matrices.add(field(r, 3));
            }
            break;
        case DLLayout::piles:
        case DLLayout::valued_piles:
            for (int r = fr; r < nr; ++r)
                for_each_in_run(grid, r, fc, options.layout == DLLayout::valued_piles,
                                [&](const auto& t) { rows.add(t); });
            break;
        case DLLayout::nodearray1:
        case DLLayout::nodearray2:
        case DLLayout::nodearray2b: {
            // The relation comes first in the last of these.
            const int node = options.layout == DLLayout::nodearray2b ? 2 : 1;
            const bool one = options.layout == DLLayout::nodearray1;
            for (int r = fr; r < nr; ++r) {
                // An empty first or second field ends the gathering, not just this row: the break
                // leaves the row loop, and the rows below are not read. When the second is empty,
                // the first has already been added.
                if (field(r, 1).empty()) break;
                (node == 1 ? rows : matrices).add(field(r, 1));
                if (field(r, 2).empty()) break;
                (node == 2 ? rows : matrices).add(field(r, 2));
                for_each_in_run(grid, r, fc + 2, false, [&](const auto& t) { (one ? rows : columns).add(t); });
            }
            break;
        }
    }
    labels.rows = rows.values();
    labels.columns = one_mode(options.layout) ? labels.rows : columns.values();
    labels.matrices = matrices.values();
    return labels;
}

tivec label_order(const tstrvec& labels, LabelSort sort) {
    tivec order = one2n(labels.n());
    if (sort == LabelSort::as_met) return order;
    const bool numbers = sort == LabelSort::numbers_first;
    // Both callbacks take places in `order` and look up the labels through it, so only the
    // permutation is sorted.
    shell_sort(
        order.n(),
        [&](int i, int j) {
            const std::string& a = labels[order[i]];
            const std::string& b = labels[order[j]];
            return numbers ? less_as_numbers(a, b) : a < b;
        },
        [&](int i, int j) { order.swap(i, j); });
    return order;
}

tstrvec in_order(const tstrvec& labels, const tivec& order) {
    tstrvec sorted(order.n());
    // Labels c, a, b with the order 2, 3, 1 give a, b, c.
    for (int i = 1; i <= order.n(); ++i) sorted[i] = labels[order[i]];
    return sorted;
}

std::string dimensions_report(tstringdb& grid, const DLOptions& options) {
    const GatheredLabels labels = getlabels(grid, options);
    if (labels.matrices.isempty())
        return fmt::format("Matrix will have {} rows and {} columns.", labels.rows.n(), labels.columns.n());
    return fmt::format("Matrix will have {} rows, {} columns, and {} levels.", labels.rows.n(), labels.columns.n(),
                       labels.matrices.n());
}

}  // namespace kovalt
