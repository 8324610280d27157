/*
 * Reads and writes a sparse matrix row by row, as member lists where the file type stores them and
 * as dense rows otherwise.
 */
#include "dataset/sparse_dataset.h"

namespace kovalt {

void loadmat(tsparsemat& m, ufile& f) {
    m.allocsize(m.nr(), m.nc());
    std::vector<float> row(m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        if (lists_members(f.dt())) {
            for (const int j : f.loadmembers()) m.fput(i, j, 1);
        } else {
            f.loadtyped<float>(row);
            m.setrow(i, row);
        }
    }
}

void savemat(const tsparsemat& m, StagedDataset& f) {
    // Without the cast the call would pick this same overload and recurse without end.
    if (!lists_members(f.dt()) || !m.hasval()) return savemat(static_cast<const tmat&>(m), f);
    for (int i = 1; i <= m.nr(); ++i) {
        const auto columns = m.row(i) | std::views::transform(&telement::col);
        f.savemembers(std::vector<int>(columns.begin(), columns.end()), m.nc());
    }
}

}  // namespace kovalt
