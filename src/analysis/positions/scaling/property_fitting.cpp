/*
 * Fits each attribute to the coordinates by least squares and tests the fit by shuffling the
 * attribute's values. The objects with complete data are gathered first; their coordinates are
 * decomposed once, and that decomposition serves the observed fit, every shuffle and any later
 * attribute with the same objects. The unit-length coefficients can then be appended to the
 * coordinates as extra points for plotting.
 */
#include "analysis/positions/scaling/property_fitting.h"

#include <cmath>
#include <map>

#include "base/statistics.h"
#include "base/strings.h"
#include "core/shuffle.h"
#include "numeric/linear/svd_solve.h"
#include "numeric/significance/permutation_test.h"

namespace kovalt {
namespace {

/// R-squares this close are equal, as those of two orders that differ only where values repeat.
constexpr double tie_tolerance = 1e-9;

/// The coordinates of some of the objects, decomposed.
struct Objects {
    // Object numbers from 1, in ascending order; row r of c holds the coordinates of object rows[r
    // - 1].
    std::vector<int> rows;
    tsmat c;
    Svd svd;
};

/// R of y with its fit, and the coefficients.
std::pair<double, tevec> fit(const Objects& o, const tevec& y) {
    // The decomposition depends on the coordinates alone, so a new y costs only this
    // back-substitution. The correlation of the fitted with the actual values is the multiple R.
    const tevec b = SvdBackSubstitute(o.svd, y);
    tcorr pairs;
    for (int i = 1; i <= o.c.nr(); ++i) {
        double fitted = 0;
        for (int k = 1; k <= o.c.nc(); ++k) fitted += double{o.c(i, k)} * b[k];
        pairs.addcase(fitted, y[i]);
    }
    return {pairs.calc().corr, b};
}

}  // namespace

PropertyFit fit_properties(const tsmat& coordinates, const tsmat& attributes, int permutations,
                           SystemGenerator& generator) {
    const int n = coordinates.nr(), d = coordinates.nc(), p = attributes.nc();
    // The statistics begin as missing, so an attribute that is skipped or leaves the loop early
    // needs no further handling.
    PropertyFit result{tsmat(p, 3, missing_as<float>), tsmat(p, d)};
    result.statistics.cdvn = {"Multiple R", "R-square", "P-Value"};
    result.statistics.rdvn = attributes.cdvn;
    result.directions.rdvn = attributes.cdvn;
    result.directions.cdvn = coordinates.cdvn;

    // Slot 0 is unused, so that objects keep their numbers from 1. One missing coordinate excludes
    // the object from every attribute.
    std::vector<bool> located(n + 1, true);
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= d; ++k) located[i] = located[i] && !coordinates.isna(i, k);
    }
    std::map<std::vector<int>, Objects> decomposed;
    // The order of the objects carries on from one attribute to the next, as long as they are fitted over as many.
    std::map<int, tivec> orders;
    for (int j = 1; j <= p; ++j) {
        std::vector<int> rows;
        for (int i = 1; i <= n; ++i) {
            if (located[i] && !attributes.isna(i, j)) rows.push_back(i);
        }
        if (rows.empty()) continue;
        // The row list itself is the key: ten attributes without missing values share one
        // decomposition.
        auto [at, added] = decomposed.try_emplace(rows);
        Objects& objects = at->second;
        if (added) {
            objects.rows = rows;
            objects.c = tsmat(static_cast<int>(rows.size()), d);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (int k = 1; k <= d; ++k) objects.c(static_cast<int>(r) + 1, k) = coordinates(rows[r], k);
            }
            objects.svd = SingularValueDecompose(objects.c);
        }
        const int m = static_cast<int>(rows.size());
        tevec y(m);
        // Only the values move, never the coordinates. With rows 2, 5, 7 and the order 3, 1, 2, y
        // takes the values of objects 7, 2, 5. This overwrites y, so the observed fit is taken
        // before the test.
        const auto r_square_under = [&](const tivec& order) {
            for (int i = 1; i <= m; ++i) y[i] = attributes(rows[static_cast<std::size_t>(order[i] - 1)], j);
            const double r = fit(objects, y).first;
            return is_missing(r) ? missing : r * r;
        };
        for (int i = 1; i <= m; ++i) y[i] = attributes(rows[static_cast<std::size_t>(i - 1)], j);
        const auto [r, b] = fit(objects, y);
        result.statistics(j, 1) = static_cast<float>(r);
        double length = 0;
        for (int k = 1; k <= d; ++k) length += b[k] * b[k];
        length = std::sqrt(length);
        // Coefficients 3 and 4 have length 5 and give 0.6 and 0.8; if all are zero the direction
        // is zero too.
        for (int k = 1; k <= d; ++k) result.directions(j, k) = static_cast<float>(length > 0 ? b[k] / length : 0);
        if (is_missing(r)) continue;
        result.statistics(j, 2) = static_cast<float>(r * r);
        if (permutations < 2) continue;
        tivec& order = orders.try_emplace(m, one2n(m)).first->second;
        // The shuffle acts on the stored order and copies it to q, so each one continues from the
        // last, across attributes too.
        const auto shuffle = [&](tivec& q) {
            swap_each_with_any_once_seeded(order, generator);
            q = order;
        };
        const PermutationTally tally =
            permutation_test(m, {.count = permutations, .rule = {.tolerance = tie_tolerance}}, shuffle, r_square_under);
        // With 999 shuffles, 49 of them greater, this is 50 / 1000 = 0.05. The added 1 keeps the
        // p-value above 0.
        result.statistics(j, 3) = static_cast<float>((tally.greater() + 1.0) / (tally.performed() + 1.0));
    }
    return result;
}

tsmat coordinates_with_directions(const tsmat& coordinates, const PropertyFit& fit) {
    const int n = coordinates.nr(), d = coordinates.nc(), p = fit.directions.nr();
    tsmat out(n + 1 + p, d);
    out.cdvn = coordinates.cdvn;
    out.title = coordinates.title;
    for (int i = 1; i <= n; ++i) {
        out.rdvn.append(coordinates.rdvn.labelget(i));
        for (int k = 1; k <= d; ++k) out(i, k) = coordinates(i, k);
    }
    // Row n + 1 gets only a label here; its cells keep what a new tsmat holds. With 10 objects the
    // first attribute comes in row 12.
    out.rdvn.append("+");
    for (int j = 1; j <= p; ++j) {
        out.rdvn.append(UpperCaseStr(fit.directions.rdvn.labelget(j)));
        for (int k = 1; k <= std::min(d, 2); ++k) out(n + 1 + j, k) = fit.directions(j, k);
    }
    return out;
}

}  // namespace kovalt
