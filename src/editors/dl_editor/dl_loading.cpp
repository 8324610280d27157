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
/// value when asked.
void list_ties(tstringdb& grid, const tmat& m, std::span<const tsmat> levels, bool relations, bool values) {
    const tstrvec rows = labels_of(m, Dimension::rows), columns = labels_of(m, Dimension::columns);
    int ties = 0;
    for (const tsmat& level : levels)
        ties += static_cast<int>(std::ranges::count_if(level.cells(), [](float x) { return is_tie(x); }));
    grid.setrowcount(std::max(ties, 1));
    grid.setcolcount(2 + (relations ? 1 : 0) + (values ? 1 : 0));
    int r = 0;
    for (int k = 1; k <= std::ssize(levels); ++k) {
        const tsmat& level = levels[k - 1];
        for (int i = 1; i <= level.nr(); ++i) {
            for (int j = 1; j <= level.nc(); ++j) {
                const float x = level(i, j);
                if (!is_tie(x)) continue;
                int c = 0;
                grid.setvalue(c++, r, rows[i]);
                grid.setvalue(c++, r, columns[j]);
                if (relations) grid.setvalue(c++, r, m.mdvn.labelget(k));
                if (values) grid.setsingle(c, r, x);
                ++r;
            }
        }
    }
}

void list_neighbours(tstringdb& grid, const tsmat& m) {
    const tstrvec rows = labels_of(m, Dimension::rows), columns = labels_of(m, Dimension::columns);
    grid.setrowcount(std::max(m.nr(), 1));
    int widest = 0;
    for (int i = 1; i <= m.nr(); ++i) {
        grid.setvalue(0, i - 1, rows[i]);
        int c = 0;
        for (int j = 1; j <= m.nc(); ++j) {
            if (!is_tie(m(i, j))) continue;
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
    tsmat3 stack;
    tsmat first;
    // A matrix shown as it is keeps every digit of cells wider than singles.
    tdmat wide;
    datatype dt = datatype::nodt;
    if (triples) {
        stack = load_dataset<tsmat3>(name);
    } else {
        tdmatds opened = open_dataset<tdmatds>(name);
        dt = opened.ds.infile().dt();
        opened.loaddat();
        opened.ds.closeinfile();
        first = as_singles(opened);
        if (format == DisplayFormat::matrix) wide = opened.take_matrix();
    }
    const tmat& m = triples ? static_cast<const tmat&>(stack) : first;
    const bool one_set = std::ranges::equal(labels_of(m, Dimension::rows), labels_of(m, Dimension::columns));
    grid.clear_all();
    grid.setrowcount(1);
    grid.setcolcount(1);
    switch (format) {
        case DisplayFormat::matrix:
            grid.setrowcount(m.nr() + 1);
            grid.setcolcount(m.nc() + 1);
            fill_sheet_as_stored(grid, SheetLayout{}, std::move(wide), dt);
            break;
        case DisplayFormat::nodelist: list_neighbours(grid, first); break;
        case DisplayFormat::edgelist:
        case DisplayFormat::valued_edgelist:
            list_ties(grid, m, std::span(&first, 1), false, format == DisplayFormat::valued_edgelist);
            break;
        case DisplayFormat::triples:
        case DisplayFormat::valued_triples:
            list_ties(grid, m, stack.levels(), true, format == DisplayFormat::valued_triples);
            break;
    }
    const bool matrix = format == DisplayFormat::matrix;
    options.row_headings = options.col_headings = matrix;
    options.recode_to_zero = !matrix;
    options.sort_alphabetically = options.convert = false;
    options.duplicates = DuplicateTies::sum;
    options.kept_type = matrix ? dt : datatype::nodt;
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
