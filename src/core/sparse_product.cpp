#include "core/sparse_product.h"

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
            for (std::size_t j = 0; j < row.size(); ++j) sums[j] = static_cast<float>(sums[j] + factor * row[j]);
        });
    }
    return product;
}

void SparseMultiplyInPlace(tsmat& a, const tsmat& b) { copyval(a, SparseMatrixProduct(a, b)); }

}  // namespace kovalt
