#include "core/sparse_product.h"

#include <cmath>

#include "base/single_range.h"
#include "core/nonzero_cells.h"
#include "core/submatrix.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {

tsmat SparseMatrixProduct(const tsmat& a, const tsmat& b) {
    if (a.nc() != b.nr()) throw Refusal("ERROR: Matrices not conformable.");
    tsmat product(a.nr(), b.nc());
    product.rdvn = a.rdvn;
    product.cdvn = b.cdvn;
    for (int i = 1; i <= a.nr(); ++i) {
        checkpoint();
        const std::span<float> sums = product.row(i);
        for_each_nonzero(a.row(i), [&](int k, double factor) {
            const std::span<const float> row = b.row(k);
            if (std::isfinite(factor)) {
                for (std::size_t j = 0; j < row.size(); ++j) sums[j] = static_cast<float>(sums[j] + factor * row[j]);
                return;
            }
            // A sum that has overflowed to infinity, times a zero of b, is no term at all rather than not-a-number, and
            // meets an overflow of the other sign beyond the range.
            for (std::size_t j = 0; j < row.size(); ++j) {
                if (row[j] != 0) sums[j] = static_cast<float>(sum_beyond<double>(sums[j], factor * row[j]));
            }
        });
    }
    return product;
}

void SparseMultiplyInPlace(tsmat& a, const tsmat& b) { copyval(a, SparseMatrixProduct(a, b)); }

}  // namespace kovalt
