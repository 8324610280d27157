/*
 * Tabulates a measure over all pairs of rows by the cheapest route that applies. row_pair_matrix
 * counts shared ones in bit rows when the measure has a count formula and the data are 0/1;
 * otherwise it marks not-a-number cells missing and passes the copy to row_pair_measures. That one
 * takes the measure's ready table or, failing that, calls the measure on each pair in turn.
 */
#include "numeric/similarity/profile_pairs.h"

#include <cmath>
#include <optional>
#include <vector>

#include "base/values.h"
#include "numeric/similarity/bit_rows.h"

namespace kovalt {
namespace {

/// What the counting measures make of 0/1 profiles of n positions: a ones in common, x and y ones in each.
using CountFormula = double (*)(double a, double x, double y, double n);

std::optional<CountFormula> count_formula(ProfileMeasure measure) {
    struct Entry {
        ProfileMeasure measure;
        CountFormula formula;
    };
    // A one stands in either profile at x + y - a positions, and the two differ at x + y - 2a.
    // With n = 10, x = 4, y = 5 and a = 3, matches give 7/10 and positive matches 3/6.
    static constexpr Entry table[] = {
        {ProfileCrossProducts, [](double a, double, double, double) { return a; }},
        {ProfileCrossMinimums, [](double a, double, double, double) { return a; }},
        {VectorMatchProportion, [](double a, double x, double y, double n) { return (n - (x + y - 2 * a)) / n; }},
        {ProfilePositiveMatches,
         [](double a, double x, double y, double) { return x + y - a > 0 ? a / (x + y - a) : missing; }},
        {ProfileIdentityCoefficient,
         [](double a, double x, double y, double) { return x + y > 0 ? 2 * a / (x + y) : missing; }},
        {ProfileLargestCrossMinimum, [](double a, double, double, double) { return a > 0 ? 1.0 : 0.0; }},
        {ProfileOverlapOverSmallerTotal,
         [](double a, double x, double y, double) { return std::min(x, y) > 0 ? a / std::min(x, y) : missing; }},
        {ProfileBonacich72,
         [](double a, double x, double y, double n) {
             // For those same counts b = 1, c = 2 and d = 4, so the result is (12 - sqrt(24)) /
             // 10, about 0.71.
             const double b = x - a, c = y - a, d = n - (a + b + c);
             // Where ad equals bc the root equals ad as well, and the quotient would be 0/0.
             if (std::abs(a * d - b * c) < 0.0001) return 0.5;
             return (a * d - std::sqrt(a * d * b * c)) / (a * d - b * c);
         }},
    };
    for (const Entry& entry : table)
        if (entry.measure == measure) return entry.formula;
    return std::nullopt;
}

tsmat by_bits(const tsmat& m, CountFormula formula) {
    const BitRows bits(m);
    std::vector<double> ones(m.nr());
    // A row's overlap with itself is its number of ones, so each pair needs just one further
    // count.
    for (int i = 1; i <= m.nr(); ++i) ones[i - 1] = bits.common(i, i);
    return pair_table(m.nr(),
                      [&](int i, int j) { return formula(bits.common(i, j), ones[i - 1], ones[j - 1], m.nc()); });
}

}  // namespace

tsmat row_pair_measures(const tsmat& x, ProfileMeasure measure, PairPositions positions) {
    if (const RowPairTable table = row_pair_table(measure)) {
        tsmat result = table(x, positions, nullptr);
        result.rdvn = result.cdvn = x.rdvn;
        return result;
    }
    // Another measure sees each pair's positions copied out.
    std::vector<double> a, b;
    // Both buffers serve all pairs in turn and keep their capacity when cleared.
    a.reserve(x.nc());
    b.reserve(x.nc());
    tsmat result = pair_table(x.nr(), [&](int i, int j) {
        a.clear();
        b.clear();
        for (int l = 1; l <= x.nc(); ++l) {
            // Of 5 columns, pair (3, 1) keeps 3, while (3, 3) loses a single one and keeps 4.
            if (positions == PairPositions::without_own && (l == i || l == j)) continue;
            a.push_back(x(i, l));
            b.push_back(x(j, l));
        }
        return measure(a, b);
    });
    result.rdvn = result.cdvn = x.rdvn;
    return result;
}

tsmat row_pair_matrix(const tsmat& x, ProfileMeasure measure) {
    tsmat result;
    // Without columns the match proportion would divide by n = 0, so such a matrix takes the
    // general route.
    if (const auto formula = count_formula(measure); formula && x.nc() > 0 && is_binary(x)) {
        result = by_bits(x, *formula);
    } else {
        tsmat present = x;
        for (float& cell : present.cells()) {
            if (std::isnan(cell)) cell = missing_as<float>;
        }
        result = row_pair_measures(present, measure, PairPositions::all);
    }
    // The bit table comes back without labels.
    result.rdvn = result.cdvn = x.rdvn;
    return result;
}

}  // namespace kovalt
