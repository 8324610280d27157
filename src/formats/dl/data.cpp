/*
 * Hands out the matrices of a DL file that has been read, whether its cells are held as matrices
 * or as ties. Both matrix() and selected_cells() go through ordered_cells, which picks the rows
 * and columns and then applies the symmetry and recoding the header asked for. Sorting only
 * changes the selections in the description; the stored cells stay in file order.
 */
#include "formats/dl/data.h"

#include "core/label_ops.h"
#include "core/recode.h"
#include "core/sorting.h"
#include "core/submatrix.h"

namespace kovalt {
namespace {

tsmat ordered_cells(const DLData& data, int k, const tivec& rows, const tivec& columns) {
    tsmat m;
    if (const auto* ties = std::get_if<TieAccumulator>(&data.cells)) {
        m = ties->cells(k, rows, columns);
    } else {
        // Matrices count from 1 and the vector from 0; at() throws for a k outside it.
        copyvaldsl(m, std::get<std::vector<tsmat>>(data.cells).at(k - 1), rows, columns);
    }
    if (is_three_dimensional(data.record.format)) {
        // Symmetry comes before recoding: a missing cell can still take the value of its partner,
        // and only what is missing on both sides becomes 0.
        if (data.symmetrized()) symmetrize(m, symtype::sy_none, MissingPartner::takes_other_value);
        if (data.record.rec2zero) replacena(m, 0);
    }
    return m;
}

tivec order_of_labels(tstrvec labels, int count) {
    // Surplus labels are dropped, and positions beyond the last label follow in their own order:
    // "b", "a" for 4 positions gives 2, 1, 3, 4.
    labels.shorten(count);
    tivec order = sort_order(labels);
    while (order.n() < count) order.append(order.n() + 1);
    return order;
}

}  // namespace

tsmat DLData::matrix(int k) const {
    // All cells in file order; the selections are copied along below but not applied.
    tsmat m = ordered_cells(*this, k, one2n(description.nr()), one2n(description.nc()));
    m.title = description.title;
    m.comments = description.comments;
    for (const Dimension d : {Dimension::rows, Dimension::columns}) {
        m.labels(d) = fitted_labels(description.labels(d), m.size(d));
        m.selection(d) = description.selection(d);
    }
    return m;
}

tsmat DLData::selected_cells(int k) const {
    return ordered_cells(*this, k, description.selected(Dimension::rows), description.selected(Dimension::columns));
}

void DLData::resize(int nr, int nc) {
    description.setdim(nr, nc, description.nm());
    if (auto* ties = std::get_if<TieAccumulator>(&cells)) return ties->resize(nr, nc);
    for (tsmat& m : std::get<std::vector<tsmat>>(cells)) m.reallocsize(nr, nc);
}

void fit_labels(tmat& description) {
    for (const Dimension d : {Dimension::rows, Dimension::columns, Dimension::matrices}) {
        description.labels(d) = fitted_labels(description.labels(d), description.size(d));
    }
}

void DLData::settle_labels() {
    for (const Dimension d : {Dimension::rows, Dimension::columns, Dimension::matrices}) {
        int position = 0;
        // Positions count from 1 within each dimension, since the cut lengths are stored by place.
        for (std::string& label : description.labels(d)) cut_when_read.settle(d, ++position, label);
    }
    for (std::string& label : diagnostics) label.resize(kept_of(label).size());
}

void DLData::sort_by_labels() {
    description.rdsl = order_of_labels(description.rdvn, description.nr());
    description.cdsl = order_of_labels(description.cdvn, description.nc());
}

}  // namespace kovalt
