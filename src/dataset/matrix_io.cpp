/*
 * Carries headers and cells between matrices in memory and dataset files. For loading, the header
 * gives a matrix its shape, and loadmat then reads cells in file order. For saving, the header and
 * the cells are made separately, so both must cover the same extent: savemat goes with the whole,
 * savematdsl with the selection. Matrices that cannot hand over their cells directly are written
 * row by row as doubles.
 */
#include "dataset/matrix_io.h"

#include <algorithm>

namespace kovalt {
namespace {

void copy_labels(const DatasetHeader::Side& side, tstrvec& labels) {
    // Emptied first, because the labels are appended and would otherwise follow those of an
    // earlier dataset.
    labels.dealloc();
    for (const std::string& label : side.labels) labels.append(label);
}

// A side without labels still gets its size, with an empty list of labels. For a selection, the
// size is the number of selected positions, and the labels follow their order.
DatasetHeader::Side side_of(const tmat& m, Dimension d, Extent extent) {
    const tstrvec& labels = m.labels(d);
    if (extent == Extent::whole) {
        DatasetHeader::Side side{.size = m.size(d)};
        if (labels.hasval()) {
            side.labels.reserve(side.size);
            for (int j = 1; j <= side.size; ++j) side.labels.push_back(labels.labelget(j));
        }
        return side;
    }
    const tivec positions = m.selected(d);
    DatasetHeader::Side side{.size = positions.n()};
    if (labels.hasval()) {
        for (const int position : positions) side.labels.push_back(labels.labelget(position));
    }
    return side;
}

// Reads the cells as doubles and reduces them to ties. Missing cells and those within 1e-12 of
// zero become 0, and the rest 1, negative ones included: -2 gives 1.
void load_ties(tbmat& m, ufile& f) {
    std::vector<double> values(m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        f.loadtyped<double>(values);
        std::ranges::transform(values, m.row(i).begin(),
                               [](double x) { return !is_missing(x) && std::abs(x) > 1e-12; });
    }
}

/// row_of(i) gives all cells of row i.
template <class T, class RowOf>
void save_rows(const tivec& rows, const tivec& columns, RowOf row_of, StagedDataset& f) {
    std::vector<T> gathered(columns.size());
    for (const int i : rows) {
        const std::span<const T> row = row_of(i);
        // Positions count from 1 and the span from 0. Columns 3, 1 of a row 5, 7, 9 are written as
        // 9, 5.
        std::ranges::transform(columns, gathered.begin(), [row](int j) { return row[j - 1]; });
        f.savetyped<T>(gathered);
    }
}

/// A matrix that has only a shape is written as zeros.
void save_as_reals(const tmat& m, const tivec& rows, const tivec& columns, StagedDataset& f) {
    // One buffer serves all rows, so the span from row_of holds a row only until the next call;
    // save_rows gathers from it before asking again. Without values nothing overwrites the initial
    // zeros.
    std::vector<double> values(m.nc());
    const auto row_of = [&](int i) {
        if (m.hasval()) m.getrow(i, values);
        return std::span(values);
    };
    save_rows<double>(rows, columns, row_of, f);
}

/// The cells of m that the selections of `chooser` name.
template <class T>
void save_selected(const DenseMatrix<T>& m, const tmat& chooser, StagedDataset& f) {
    // The selections come from `chooser` because a level of a tsmat3 is written by the selections
    // of the whole, not by its own.
    const tivec rows = chooser.selected(Dimension::rows), columns = chooser.selected(Dimension::columns);
    // Without cells there are no rows to view, so the version that writes zeros takes over.
    if (!m.hasval()) return save_as_reals(m, rows, columns, f);
    save_rows<T>(
        rows, columns, [&](int i) { return m.row(i); }, f);
}

}  // namespace

void copyheadertomat(const DatasetHeader& header, tmat& m) {
    m.setdim(header.nr(), header.nc(), header.nm());
    m.title = header.title;
    copy_labels(header.rows, m.rdvn);
    copy_labels(header.columns, m.cdvn);
    copy_labels(header.matrices, m.mdvn);
}

DatasetHeader header_of(const tmat& m, Extent extent) {
    return {.columns = side_of(m, Dimension::columns, extent),
            .rows = side_of(m, Dimension::rows, extent),
            .matrices = side_of(m, Dimension::matrices, extent),
            .title = m.title};
}

template <class T>
void loadmat(DenseMatrix<T>& m, ufile& f) {
    // Allocates only when there are no cells yet, so that loading matrix after matrix into m
    // reuses its storage.
    if (!m.hasval()) m.allocsize(m.nr(), m.nc());
    // Only byte matrices are reduced to ties, and only for the newer generation; other cell types
    // keep their values.
    if constexpr (std::same_as<T, std::uint8_t>) {
        if (f.generation() == Generation::newer) return load_ties(m, f);
    }
    f.loadtyped(m.cells());
}

void loadmat(tsmat3& m, ufile& f) {
    if (!m.hasval()) m.allocsize(m.nr(), m.nc());
    // The levels are filled in the order in which the file stores its matrices.
    for (int k = 1; k <= m.nm(); ++k) loadmat(m.level(k), f);
}

void savemat(const tmat& m, StagedDataset& f) { save_as_reals(m, one2n(m.nr()), one2n(m.nc()), f); }

template <class T>
void savemat(const DenseMatrix<T>& m, StagedDataset& f) {
    // The cast selects the overload for tmat. Without it this template would be chosen again and
    // call itself without end.
    if (!m.hasval()) return savemat(static_cast<const tmat&>(m), f);
    // When the file has the matrix's own type, all cells go over in one call; otherwise each row
    // is passed separately.
    if (f.dt() == datatype_of<T>) return f.savetyped(m.cells());
    for (int i = 1; i <= m.nr(); ++i) f.savetyped(m.row(i));
}

void savemat(const tsmat3& m, StagedDataset& f) {
    for (int k = 1; k <= m.nm(); ++k) savemat(m.level(k), f);
}

void savematdsl(const tmat& m, StagedDataset& f) {
    save_as_reals(m, m.selected(Dimension::rows), m.selected(Dimension::columns), f);
}

template <class T>
void savematdsl(const DenseMatrix<T>& m, StagedDataset& f) {
    // With neither rows nor columns selected, the whole matrix is saved without gathering cells
    // column by column.
    if (!m.rdsl.hasval() && !m.cdsl.hasval()) return savemat(m, f);
    save_selected(m, m, f);
}

void savematdsl(const tsmat3& m, StagedDataset& f) {
    // The matrix selection of m picks the levels, in its order, and its row and column selections
    // apply to each of them.
    for (const int k : m.selected(Dimension::matrices)) save_selected(m.level(k), m, f);
}

#define KOVALT_INSTANTIATE(T)                                     \
    template void loadmat(DenseMatrix<T>&, ufile&);               \
    template void savemat(const DenseMatrix<T>&, StagedDataset&); \
    template void savematdsl(const DenseMatrix<T>&, StagedDataset&);
// The templates are defined in this source file, so other sources can link only to the cell types
// instantiated here.
KOVALT_FOR_EACH_CELL_TYPE(KOVALT_INSTANTIATE)

}  // namespace kovalt
