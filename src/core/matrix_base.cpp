/*
 * Manages the shape, labels and selections that all kinds of matrix share. Every new shape set
 * here goes through setdim, which drops the cells, so cells of an old shape cannot remain under a
 * new one; only allocsize then makes new ones.
 */
#include "core/matrix_base.h"

#include <fmt/format.h>

#include "platform/error.h"

namespace kovalt {

void tmat::setdim(int nr, int nc, int nm) {
    // Tested before anything is dropped, so a refused size leaves the matrix unchanged.
    if (nr < 0 || nc < 0 || nm < 0) throw Error(fmt::format("A matrix cannot have size {} x {} x {}.", nr, nc, nm));
    drop_cells();
    set_sides(nr, nc);
    nm_ = nm;
}

void tmat::allocsize(int nr, int nc, int nm) {
    setdim(nr, nc, nm);
    make_cells();
}

void tmat::copydef(const tmat& other) {
    setdim(other.nr(), other.nc(), other.nm());
    copylabels(other);
    rdsl = other.rdsl;
    cdsl = other.cdsl;
    mdsl = other.mdsl;
    comments = other.comments;
}

void tmat::copydeftransposed(const tmat& other) {
    setdim(other.nc(), other.nr(), other.nm());
    // Labels are replaced even by empty ones here, whereas copylabels keeps the present ones where
    // the other matrix has none.
    rdvn = other.cdvn;
    cdvn = other.rdvn;
    mdvn = other.mdvn;
    rdsl = other.cdsl;
    cdsl = other.rdsl;
    mdsl = other.mdsl;
    comments = other.comments;
}

void tmat::copydefdsl(const tmat& other) {
    const tivec rows = other.selected(Dimension::rows);
    const tivec columns = other.selected(Dimension::columns);
    const tivec matrices = other.selected(Dimension::matrices);
    setdim(rows.n(), columns.n(), matrices.n());
    // Labels follow their positions: if rows 2 and 5 are chosen but only three labels exist, the
    // second gets the default label for 5, not for 2.
    rdvn = other.rdvn.subset(rows);
    cdvn = other.cdvn.subset(columns);
    mdvn = other.mdvn.subset(matrices);
    rdsl = cdsl = mdsl = tdsl();
    comments = other.comments;
}

void tmat::copylabels(const tmat& other) {
    for (const Dimension d : {Dimension::rows, Dimension::columns, Dimension::matrices}) {
        if (other.labels(d).hasval()) labels(d) = other.labels(d);
    }
}

void tmat::getrow(int i, std::span<double> values) const {
    for (int j = 1; j <= nc(); ++j) values[j - 1] = fget(i, j);
}

void tmat::check_cell(int i, int j) const {
    // Without cells no row is valid, even though nr() may be positive.
    check_index(i, hasval() ? nr() : 0);
    check_index(j, nc());
}

}  // namespace kovalt
