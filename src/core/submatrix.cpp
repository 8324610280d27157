/*
 * Copies blocks or single matrices out of a stack and labels them from it. The same position lists
 * pick both cells and labels, which keeps the two aligned: matrices {3, 1} put matrix 3 first,
 * under its own label.
 */
#include "core/submatrix.h"

namespace kovalt {

tsmat3 submatrix(const tsmat3& m, const tivec& rows, const tivec& columns, const tivec& matrices) {
    tsmat3 part(rows.n(), columns.n(), matrices.n());
    for (int k = 1; k <= matrices.n(); ++k) copyvaldsl(part.level(k), m.level(matrices[k]), rows, columns);
    part.title = m.title;
    part.comments = m.comments;
    part.rdvn = m.rdvn.subset(rows);
    part.cdvn = m.cdvn.subset(columns);
    part.mdvn = m.mdvn.subset(matrices);
    return part;
}

tsmat3 copydsl(const tsmat3& m) {
    return submatrix(m, m.selected(Dimension::rows), m.selected(Dimension::columns), m.selected(Dimension::matrices));
}

namespace {

tsmat labelled_level(tsmat level, const tsmat3& m, int k) {
    level.title = m.title;
    level.rdvn = m.rdvn;
    level.cdvn = m.cdvn;
    level.mdvn = m.mdvn.subset({k});
    return level;
}

}  // namespace

tsmat extractmatrix(const tsmat3& m, int k) { return labelled_level(m.level(k), m, k); }

tsmat takematrix(tsmat3& m, int k) {
    // Only the level's cells are moved out; the title and labels belong to the stack and can still
    // be read afterwards.
    tsmat level = std::move(m.level(k));
    return labelled_level(std::move(level), m, k);
}

}  // namespace kovalt
