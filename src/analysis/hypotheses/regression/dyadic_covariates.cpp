/*
 * Builds covariates cell by cell as new matrices and leaves the inputs untouched. One function
 * works from a network, whose shape and labels carry over; the other compares the entries of a
 * node vector pair by pair and leaves labels to the caller. They share no state and treat gaps
 * differently: for closure and column sums a missing tie counts as absent, while a missing
 * attribute value makes the cells that need it missing.
 */
#include "analysis/hypotheses/regression/dyadic_covariates.h"

#include <cmath>
#include <vector>

#include "core/transpose.h"

namespace kovalt {

tsmat relational_covariate(const tsmat& source, RelationalEffect effect) {
    const int n = source.nr();
    tsmat x = source;
    switch (effect) {
        case RelationalEffect::reciprocity: return transposeof(source);
        case RelationalEffect::transitivity: {
            std::vector<std::vector<int>> out(n + 1);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= source.nc(); ++j) {
                    // The test j <= n keeps out[j] in range below when the matrix has more columns
                    // than rows.
                    if (i != j && j <= n && source(i, j) != 0 && !source.isna(i, j)) out[i].push_back(j);
                }
            }
            for (float& cell : x.cells()) cell = 0;
            for (int i = 1; i <= n; ++i) {
                for (const int j : out[i]) {
                    for (const int k : out[j]) {
                        // Ties 1 to 2 and 2 to 3 set x(1, 3); k != i keeps a mutual pair from
                        // marking the diagonal.
                        if (k != i) x(i, k) = 1;
                    }
                }
            }
            return x;
        }
        case RelationalEffect::preferential_attachment:
            for (int j = 1; j <= source.nc(); ++j) {
                double in_degree = 0;
                for (int i = 1; i <= n; ++i) {
                    if (i != j && !source.isna(i, j)) in_degree += source(i, j);
                }
                for (int i = 1; i <= n; ++i) {
                    // The diagonal keeps the source's own value.
                    if (i != j) x(i, j) = static_cast<float>(in_degree);
                }
            }
            return x;
    }
    return x;
}

tsmat attribute_covariate(const tsvec& a, AttributeEffect effect) {
    const int n = a.n();
    tsmat x(n, n);
    const auto same = [](double u, double v) {
        return std::abs(u - v) <= std::max(1e-12, 1e-12 * std::min(std::abs(u), std::abs(v)));
    };
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const double u = a[i], v = a[j];
            const bool gap = is_missing(u) || is_missing(v);
            double value = 0;
            switch (effect) {
                case AttributeEffect::sender: value = i == j ? 0 : u; break;
                case AttributeEffect::receiver: value = i == j ? 0 : v; break;
                case AttributeEffect::same_category: value = gap ? missing : same(u, v) ? 1 : 0; break;
                case AttributeEffect::absolute_difference: value = gap ? missing : std::abs(u - v); break;
                case AttributeEffect::difference: value = gap ? missing : u - v; break;
                case AttributeEffect::squared_difference: value = gap ? missing : (u - v) * (u - v); break;
            }
            // Sender and receiver do not consult gap, so a missing value of theirs is caught here.
            x(i, j) = static_cast<float>(is_missing(value) ? missing : value);
        }
    }
    return x;
}

}  // namespace kovalt
