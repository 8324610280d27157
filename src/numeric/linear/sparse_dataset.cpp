#include "numeric/linear/sparse_dataset.h"

#include <algorithm>
#include <span>

#include "dataset/dataset.h"
#include "dataset/input_checks.h"

namespace kovalt {
namespace {

/// The first `rows` rows of matrix k, each cut to its first `columns` cells.
SparseRows read_rows(tsmatds& dataset, int k, int rows, int columns, Diagonal diagonal) {
    ufile& file = dataset.ds.infile();
    file.seekmatrix(k);
    SparseRows matrix;
    std::vector<float> row(dataset.nc());
    for (int i = 1; i <= rows; ++i) {
        file.loadtyped<float>(row);
        if (diagonal == Diagonal::excluded && i <= dataset.nc()) row[i - 1] = 0;
        matrix.append_row(std::span<const float>(row).first(columns));
    }
    return matrix;
}

}  // namespace

SparseRows read_sparse_matrix(tsmatds& dataset, int k, Diagonal diagonal) {
    return read_rows(dataset, k, dataset.nr(), dataset.nc(), diagonal);
}

SparseRows read_sparse_leading_square(tsmatds& dataset, int k) {
    const int n = std::min(dataset.nr(), dataset.nc());
    return read_rows(dataset, k, n, n, Diagonal::included);
}

SparseDataset load_sparse_square(std::string_view name) {
    tsmatds dataset = open_dataset(name);
    require_square_file(dataset, name);
    SparseDataset loaded{.header = dataset};
    std::vector<float> row(dataset.nc());
    for (int k = 1; k <= dataset.nm(); ++k) {
        SparseRows& matrix = loaded.matrices.emplace_back();
        for (int i = 1; i <= dataset.nr(); ++i) {
            dataset.ds.infile().loadtyped<float>(row);
            matrix.append_row(row);
        }
    }
    dataset.ds.closeinfile();
    return loaded;
}

}  // namespace kovalt
