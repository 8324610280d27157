#include "numeric/linear/sparse_dataset.h"

#include <algorithm>
#include <span>

#include "dataset/dataset.h"
#include "dataset/input_checks.h"

namespace kovalt {
namespace {

/// About a megabyte of cells a read: whole rows straight into the buffer, without passing through the file's own.
constexpr std::int64_t cells_per_read = 1 << 18;

/// The next `nr` rows of an open file whose rows hold `nc` cells, each cut to its first `columns` cells.
SparseRows read_next_rows(ufile& file, int nr, int nc, int columns, Diagonal diagonal) {
    SparseRows matrix;
    const int rows_per_read =
        static_cast<int>(std::clamp<std::int64_t>(cells_per_read / std::max(nc, 1), 1, std::max(nr, 1)));
    std::vector<float> rows(static_cast<std::size_t>(rows_per_read) * nc);
    for (int first = 1; first <= nr; first += rows_per_read) {
        const int count = std::min(rows_per_read, nr - first + 1);
        const std::span<float> cells = std::span(rows).first(static_cast<std::size_t>(count) * nc);
        file.loadtyped<float>(cells);
        for (int r = 0; r < count; ++r) {
            const std::span<float> row = cells.subspan(static_cast<std::size_t>(r) * nc, nc);
            const int i = first + r;
            if (diagonal == Diagonal::excluded && i <= nc) row[i - 1] = 0;
            matrix.append_row(row.first(columns));
        }
    }
    return matrix;
}

}  // namespace

SparseRows read_sparse_matrix(tsmatds& dataset, int k, Diagonal diagonal) {
    ufile& file = dataset.ds.infile();
    file.seekmatrix(k);
    return read_next_rows(file, dataset.nr(), dataset.nc(), dataset.nc(), diagonal);
}

SparseRows read_sparse_leading_square(tsmatds& dataset, int k) {
    ufile& file = dataset.ds.infile();
    file.seekmatrix(k);
    const int n = std::min(dataset.nr(), dataset.nc());
    return read_next_rows(file, n, dataset.nc(), n, Diagonal::included);
}

SparseDataset load_sparse_square(std::string_view name) {
    tsmatds dataset = open_dataset(name);
    require_square_file(dataset, name);
    SparseDataset loaded{.header = dataset};
    for (int k = 1; k <= dataset.nm(); ++k)
        loaded.matrices.push_back(
            read_next_rows(dataset.ds.infile(), dataset.nr(), dataset.nc(), dataset.nc(), Diagonal::included));
    dataset.ds.closeinfile();
    return loaded;
}

}  // namespace kovalt
