/*
 * Writes a stored dataset into the DL grid in a chosen format, and tells kinds of files apart by
 * extension. load_dataset_into_grid reads the cells and labels into memory and closes the input
 * before it clears the grid. It then fills the grid as a matrix, through list_neighbours for a
 * nodelist, or through list_ties for edgelists and triples. The options it returns must describe
 * what was written, so its two switches over the format belong together: a change to the columns
 * in the first has to fit the layout chosen in the second.
 */
#include "editors/dl_editor/dl_loading.h"

#include <algorithm>
#include <span>

#include "base/keywords.h"
#include "core/matrix3.h"
#include "dataset/dataset.h"
#include "dataset/kept_cells.h"
#include "platform/paths.h"
#include "table/sheet_stack.h"

namespace kovalt {
namespace {

tstrvec labels_of(const tmat& m, Dimension d) {
    tstrvec labels(m.size(d));
    for (int i = 1; i <= labels.n(); ++i) labels[i] = m.labels(d).labelget(i);
    return labels;
}

/// One grid row a tie of each matrix, from column 0: row label, column label, the matrix label when asked, and the
/// value when asked, with every digit that the dataset's cell type holds.
void list_ties(tstringdb& grid, const tmat& m, std::span<const tdmat> levels, datatype dt, bool relations,
               bool values) {
    const tstrvec rows = labels_of(m, Dimension::rows), columns = labels_of(m, Dimension::columns);
    const bool wide = wider_than_single(dt);
    int ties = 0;
    // The ties are counted first, with the same test as in the loop below, so that the rows are
    // set once and r stays within them. A dataset without ties leaves one row.
    for (const tdmat& level : levels)
        ties += static_cast<int>(std::ranges::count_if(level.cells(), [](double x) { return is_tie(x); }));
    grid.setrowcount(std::max(ties, 1));
    grid.setcolcount(2 + (relations ? 1 : 0) + (values ? 1 : 0));
    int r = 0;
    for (int k = 1; k <= std::ssize(levels); ++k) {
        const tdmat& level = levels[k - 1];
        for (int i = 1; i <= level.nr(); ++i) {
            for (int j = 1; j <= level.nc(); ++j) {
                const double x = level(i, j);
                if (!is_tie(x)) continue;
                int c = 0;
                grid.setvalue(c++, r, rows[i]);
                grid.setvalue(c++, r, columns[j]);
                // The place k in `levels` also serves as the number of the matrix label, which
                // holds because `levels` starts at the dataset's first matrix.
                if (relations) grid.setvalue(c++, r, m.mdvn.labelget(k));
                if (values && wide) {
                    // A cast to float would lose digits of the wider types, so these cells go in
                    // as text.
                    grid.setvalue(c, r, double_text(x));
                } else if (values) {
                    grid.setsingle(c, r, static_cast<float>(x));
                }
                ++r;
            }
        }
    }
}

// Writes one row for each matrix row: its own label in column 0, then the labels of the columns it
// has ties to. A node a tied to b and d gives a, b, d; a node without ties keeps a row with its
// label alone.
void list_neighbours(tstringdb& grid, const tdmat& m) {
    const tstrvec rows = labels_of(m, Dimension::rows), columns = labels_of(m, Dimension::columns);
    grid.setrowcount(std::max(m.nr(), 1));
    int widest = 0;
    for (int i = 1; i <= m.nr(); ++i) {
        grid.setvalue(0, i - 1, rows[i]);
        int c = 0;
        for (int j = 1; j <= m.nc(); ++j) {
            if (!is_tie(m(i, j))) continue;
            // Column c is about to be written, so the grid needs c + 1 columns: the first tie, c =
            // 1, widens a grid of one column to two.
            if (++c >= grid.colcount()) grid.setcolcount(c + 1);
            grid.setvalue(c, i - 1, columns[j]);
        }
        widest = std::max(widest, c);
    }
    grid.setcolcount(widest + 1);
}

}  // namespace

DLOptions load_dataset_into_grid(tstringdb& grid, std::string_view name, DisplayFormat format, DLOptions options) {
    const bool triples = format == DisplayFormat::triples || format == DisplayFormat::valued_triples;
    // Cells are read as doubles, so that those wider than singles keep every digit in the grid.
    tdmatds opened = open_dataset<tdmatds>(name);
    const datatype dt = opened.ds.infile().dt();
    tdmat header;
    header.copydef(opened);
    header.title = opened.title;
    std::vector<tdmat> levels;
    // Only the triples show more than one matrix, so the other formats read just the first.
    for ([[maybe_unused]] const int k : triples ? opened.matrices() : opened.matrices(one2n(1)))
        levels.push_back(opened.take_matrix());
    opened.ds.closeinfile();
    const tmat& m = header;
    // The labels must agree in number and order: a, b against b, a counts as two sets.
    const bool one_set = std::ranges::equal(labels_of(m, Dimension::rows), labels_of(m, Dimension::columns));
    grid.clear_all();
    grid.setrowcount(1);
    grid.setcolcount(1);
    switch (format) {
        case DisplayFormat::matrix:
            // One row and one column more than the matrix, for its labels; this is why both
            // heading options are turned on below for this format.
            grid.setrowcount(m.nr() + 1);
            grid.setcolcount(m.nc() + 1);
            fill_sheet_as_stored(grid, SheetLayout{}, std::move(levels.front()), dt);
            break;
        case DisplayFormat::nodelist: list_neighbours(grid, levels.front()); break;
        case DisplayFormat::edgelist:
        case DisplayFormat::valued_edgelist:
            list_ties(grid, m, std::span(levels).first(1), dt, false, format == DisplayFormat::valued_edgelist);
            break;
        case DisplayFormat::triples:
        case DisplayFormat::valued_triples:
            list_ties(grid, m, levels, dt, true, format == DisplayFormat::valued_triples);
            break;
    }
    const bool matrix = format == DisplayFormat::matrix;
    // `symmetrize` and `sheet_name` are not set here and come back as the caller passed them.
    options.row_headings = options.col_headings = matrix;
    options.recode_to_zero = !matrix;
    options.sort_alphabetically = options.convert = false;
    options.duplicates = DuplicateTies::sum;
    options.kept_type = dt;
    options.title = m.title;
    switch (format) {
        case DisplayFormat::matrix: options.layout = DLLayout::full_matrix; break;
        case DisplayFormat::nodelist: options.layout = one_set ? DLLayout::nodelist1 : DLLayout::nodelist2; break;
        case DisplayFormat::edgelist:
        case DisplayFormat::valued_edgelist:
            options.layout = one_set ? DLLayout::edgelist1 : DLLayout::edgelist2;
            break;
        case DisplayFormat::triples:
        case DisplayFormat::valued_triples: options.layout = one_set ? DLLayout::edgelist23 : DLLayout::none; break;
    }
    return options;
}

GridFileKind grid_file_kind(std::string_view path) {
    const std::string extension = extension_of(path);
    if (MatchKeywords(extension, ".txt|.prn|.csv")) return GridFileKind::text;
    if (MatchKeywords(extension, ".##h|.##d|.kov")) return GridFileKind::dataset;
    if (MatchKeywords(extension, ".xls")) return GridFileKind::workbook;
    return GridFileKind::other;
}

}  // namespace kovalt
