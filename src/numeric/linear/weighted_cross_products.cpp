/*
 * Adds up only the lower triangle, one row of x at a time in double, then rounds each cell to
 * float once and mirrors it, so the result is exactly symmetric.
 */
#include "numeric/linear/weighted_cross_products.h"

#include "numeric/linear/row_operations.h"

namespace kovalt {

tsmat weighted_cross_products(const tsmat& x, const tevec& weights) {
    const int k = x.nc();
    tdmat lower(k, k);
    for (int i = 1; i <= x.nr(); ++i) {
        for (int p = 1; p <= k; ++p) add_multiple(lower.row(p), weights[i] * x(i, p), x.row(i).first(p));
    }
    tsmat products(k, k);
    for (int p = 1; p <= k; ++p) {
        for (int q = 1; q <= p; ++q) products(p, q) = products(q, p) = static_cast<float>(lower(p, q));
    }
    return products;
}

}  // namespace kovalt
