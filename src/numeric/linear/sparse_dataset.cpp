#include "numeric/linear/sparse_dataset.h"

#include <algorithm>

#include "dataset/dataset.h"
#include "dataset/input_checks.h"

namespace kovalt {
namespace {

/// About a megabyte of cells a read: whole rows straight into the buffer, without passing through the file's own.
constexpr std::int64_t cells_per_read = 1 << 18;

/// The next matrix of an open file.
SparseRows read_next_matrix(ufile& file, int nr, int nc, Diagonal diagonal) {
    SparseRows matrix;
    const int rows_per_read = static_cast<int>(std::clamp<std::int64_t>(cells_per_read / std::max(nc, 1), 1, nr));
    std::vector<float> rows(static_cast<std::size_t>(rows_per_read) * nc);
    for (int first = 1; first <= nr; first += rows_per_read) {
        const int count = std::min(rows_per_read, nr - first + 1);
        const std::span<float> cells = std::span(rows).first(static_cast<std::size_t>(count) * nc);
        file.loadtyped<float>(cells);
        for (int r = 0; r < count; ++r) {
            const std::span<float> row = cells.subspan(static_cast<std::size_t>(r) * nc, nc);
            const int i = first + r;
            if (diagonal == Diagonal::excluded && i <= nc) row[i - 1] = 0;
            matrix.append_row(row);
        }
    }
    return matrix;
}

}  // namespace

SparseRows read_sparse_matrix(tsmatds& dataset, int k, Diagonal diagonal) {
    ufile& file = dataset.ds.infile();
    file.seekmatrix(k);
    return read_next_matrix(file, dataset.nr(), dataset.nc(), diagonal);
}

SparseDataset load_sparse_square(std::string_view name) {
    tsmatds dataset = open_dataset(name);
    require_square_file(dataset, name);
    SparseDataset loaded{.header = dataset};
    for (int k = 1; k <= dataset.nm(); ++k)
        loaded.matrices.push_back(
            read_next_matrix(dataset.ds.infile(), dataset.nr(), dataset.nc(), Diagonal::included));
    dataset.ds.closeinfile();
    return loaded;
}

}  // namespace kovalt
