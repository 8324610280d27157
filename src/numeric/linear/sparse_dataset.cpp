/*
 * Streams matrices from a dataset file into sparse rows. Both single-matrix readers seek to their
 * matrix first, while the whole-file loader lets each read continue where the last one stopped.
 */
#include "numeric/linear/sparse_dataset.h"

#include <vector>

#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "dataset/nonzero_file_cells.h"

namespace kovalt {
namespace {

/// The next `nr` rows of an open file, each cut to its first `columns` cells.
SparseRows read_next_rows(ufile& file, int nr, int columns, Diagonal diagonal) {
    SparseRows matrix;
    std::vector<int> row_columns;
    std::vector<float> row_values;
    // Empty rows bring no cells, so a cell in row i closes all rows before it. With cells only in
    // rows 1 and 4, the first cell of row 4 appends row 1 from the buffers, then rows 2 and 3 from
    // the emptied ones.
    const auto end_rows_before = [&](int i) {
        while (matrix.n() < i - 1) {
            matrix.append_row(row_columns, row_values);
            row_columns.clear();
            row_values.clear();
        }
    };
    for_each_nonzero_cell<float>(file, nr, [&](int i, int j, float cell) {
        if (j > columns || (diagonal == Diagonal::excluded && i == j)) return;
        end_rows_before(i);
        row_columns.push_back(j);
        row_values.push_back(cell);
    });
    // No later cell closes the last row that has cells, or the empty rows after it.
    end_rows_before(nr + 1);
    return matrix;
}

}  // namespace

SparseRows read_sparse_matrix(tsmatds& dataset, int k, Diagonal diagonal) {
    ufile& file = dataset.ds.infile();
    file.seekmatrix(k);
    return read_next_rows(file, dataset.nr(), dataset.nc(), diagonal);
}

SparseRows read_sparse_leading_square(tsmatds& dataset, int k) {
    ufile& file = dataset.ds.infile();
    file.seekmatrix(k);
    const int n = std::min(dataset.nr(), dataset.nc());
    return read_next_rows(file, n, n, Diagonal::included);
}

SparseDataset load_sparse_square(std::string_view name) {
    tsmatds dataset = open_dataset(name);
    require_square_file(dataset, name);
    SparseDataset loaded{.header = dataset};
    for (int k = 1; k <= dataset.nm(); ++k)
        loaded.matrices.push_back(read_next_rows(dataset.ds.infile(), dataset.nr(), dataset.nc(), Diagonal::included));
    dataset.ds.closeinfile();
    return loaded;
}

}  // namespace kovalt
