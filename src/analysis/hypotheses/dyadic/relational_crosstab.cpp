/*
 * Cross-classifies the dyads of two networks by value and tests the table's statistics by
 * permuting the second network's nodes. The constructor lists the categories and turns every cell
 * into a category code once. From then on, count needs only the codes and a permutation to fill a
 * table, and crosstab_statistics needs only that table and the category values. The observed table
 * is the count under the identity permutation, so observed and permuted tables come from the same
 * path.
 */
#include "analysis/hypotheses/dyadic/relational_crosstab.h"

#include <algorithm>
#include <array>

#include "base/statistics.h"
#include "core/shuffle.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/significance/permuted_dyads.h"
#include "numeric/similarity/pair_sums.h"

namespace kovalt {
namespace {

/// Sorted, missing last.
tsvec categories(const tsmat& m, bool sym, bool naok) {
    std::vector<float> values;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= (sym ? i - 1 : m.nc()); ++j) {
            if (i == j) continue;
            const float v = m(i, j);
            if (!is_missing(v)) {
                values.push_back(v);
            } else if (naok) {
                // All missing cells get one and the same value, so that they collapse into a
                // single category.
                values.push_back(missing_as<float>);
            }
        }
    }
    std::ranges::sort(values);
    // Duplicates are adjacent only because of the sort; cells 2, 0, 2, 1 leave 0, 1, 2.
    const auto [first, last] = std::ranges::unique(values);
    values.erase(first, last);
    tsvec list(static_cast<int>(values.size()));
    std::ranges::copy(values, list.begin());
    return list;
}

// A binary search, so the list must be sorted. Codes count from 0: in the list 0, 1, 3 the value 3
// has code 2, and 2 has code -1. A missing value also gets -1 when the list has no missing
// category, which is how its dyad comes to be left out.
int code_of(const tsvec& list, float value) {
    if (is_missing(value)) value = missing_as<float>;
    const auto at = std::ranges::lower_bound(list, value);
    return at != list.end() && *at == value ? static_cast<int>(at - list.begin()) : -1;
}

}  // namespace

CrossTabStatistics crosstab_statistics(const timat& f, const tsvec& row_values, const tsvec& column_values) {
    const int rows = f.nr(), columns = f.nc();
    tdvec rs(rows), cs(columns);
    double total = 0;
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) rs[i] += f(i, j), cs[j] += f(i, j), total += f(i, j);
    }
    // The sort puts a missing category last, so testing the last value is enough.
    const int last_row = rows > 0 && is_missing(row_values[rows]) ? rows - 1 : rows;
    const int last_column = columns > 0 && is_missing(column_values[columns]) ? columns - 1 : columns;

    CrossTabStatistics s;
    tcorr weighted;
    pair_sums::PresenceTable<double, pair_sums::Positive> ties;
    for (int i = 1; i <= last_row; ++i) {
        const double a = row_values[i];
        for (int j = 1; j <= last_column; ++j) {
            const double b = column_values[j];
            const int o = f(i, j);
            if (o > 0) weighted.wtdaddcase(a, b, o);
            // With a row total of 10, a column total of 6 and 20 dyads, 3 are expected; 5 observed
            // would add 4 / 3 to chi-square. In a table without dyads this is 0 / 0, which fails
            // the comparison below and adds nothing.
            const double e = rs[i] * cs[j] / total;
            if (e > 1e-4) s.chisq += (o - e) * (o - e) / e;
            ties.add_times<false>(a, b, o);
        }
    }
    s.correlation = weighted.calc().corr;
    s.jaccard = ties.shared_over_present();
    s.entail_xy = ties.first_entails_second();
    s.entail_yx = ties.second_entails_first();
    return s;
}

RelationalCrossTab::RelationalCrossTab(const tsmat& x, const tsmat& y, CrossTabChoice choice)
    : n_(x.nr()), sym_(choice.sym) {
    check_same_nodes(x, y);
    observed_.row_values = categories(x, choice.sym, choice.naok);
    observed_.column_values = categories(y, choice.sym, choice.naok);
    // The cast comes before the product, so that n x n is not computed as an int.
    x_codes_.assign(static_cast<std::size_t>(n_) * n_, -1);
    y_codes_.assign(x_codes_.size(), -1);
    for (int i = 1; i <= n_; ++i) {
        for (int j = 1; j <= n_; ++j) {
            const std::size_t cell = static_cast<std::size_t>(i - 1) * n_ + (j - 1);
            // All of y is coded, even for symmetric data, because a permutation can bring a cell
            // from above the diagonal to one below it.
            y_codes_[cell] = code_of(observed_.column_values, y(i, j));
            // The codes of x alone decide which positions take part. The diagonal of y needs no
            // exclusion, since relabelling moves diagonal cells only to the diagonal, where x has
            // -1.
            if (i != j && (!sym_ || j < i)) x_codes_[cell] = code_of(observed_.row_values, x(i, j));
        }
    }
    observed_.counts = timat(observed_.row_values.n(), observed_.column_values.n());
    count(one2n(n_), observed_.counts);
}

// Overwrites every cell of counts, which must already have the table's size. The bins are scratch
// space shared by all calls on one object, so calls must not overlap.
void RelationalCrossTab::count(const tivec& p, timat& counts) const {
    const int columns = observed_.column_values.n();
    const int cells = observed_.row_values.n() * columns;
    // Four tables in turn, so that successive dyads of one category do not wait for each other's count.
    bins_.assign(4 * static_cast<std::size_t>(cells + 1), 0);
    int* const bins = bins_.data();
    for (int i = 1; i <= n_; ++i) {
        const int* const x_row = &x_codes_[static_cast<std::size_t>(i - 1) * n_];
        // The row of y is picked once for each i, and p then picks the column within it; p holds
        // node numbers from 1.
        const int* const y_row = &y_codes_[static_cast<std::size_t>(p[i] - 1) * n_];
        for (int j = 0; j < n_; ++j) {
            const int a = x_row[j], b = y_row[p[j + 1] - 1];
            // A dyad left out of either network goes to the spare last bin of its table.
            const int bin = (a | b) < 0 ? cells : a * columns + b;
            // The or of two codes is negative if either is -1. With 3 columns, codes 1 and 2 give
            // bin 5, which the loop below turns back into row 2, column 3. The position j modulo 4
            // picks the table.
            ++bins[(j & 3) * (cells + 1) + bin];
        }
    }
    // Stops short of the spare bins, so the dyads left out never reach the counts.
    for (int cell = 0; cell < cells; ++cell) {
        int sum = 0;
        for (int t = 0; t < 4; ++t) sum += bins[t * (cells + 1) + cell];
        counts(cell / columns + 1, cell % columns + 1) = sum;
    }
}

tsmat RelationalCrossTab::test(int permutations, int seed, SystemGenerator& generator) const {
    // A working copy, overwritten by each permutation, so that the observed table stays as it was.
    timat counts = observed_.counts;
    const auto statistics = [&](const tivec& p) {
        count(p, counts);
        const CrossTabStatistics s = crosstab_statistics(counts, observed_.row_values, observed_.column_values);
        // The order must match the row names below, as the tallies are read back by position.
        return std::array{s.chisq, s.correlation, s.jaccard, s.entail_xy, s.entail_yx};
    };
    generator.seed(static_cast<std::uint32_t>(seed));
    const PermutationPlan plan{.count = std::max(permutations, 0), .rule = {.single_precision = true}};
    const auto tallies = permutation_test(
        n_, plan, [&](tivec& p) { swap_each_with_later(p, generator); }, statistics);

    tsmat results(5, 8, missing_as<float>);
    results.rdvn = {"Chi-Square", "Correlation", "Jaccard", "EntailXY", "EntailYX"};
    results.cdvn = {"Obs Value", "Significance", "Average",     "Std Dev",
                    "Minimum",   "Maximum",      "Prop >= Obs", "Prop <= Obs"};
    for (int r = 1; const PermutationTally& tally : tallies) {
        const tstatsrec permuted = tally.distribution();
        // Rounded to single precision before its sign picks the tail, in line with the comparisons
        // of the permutations. A positive value takes the share at least as large, zero or a
        // negative one the share at least as small.
        const double observed = static_cast<float>(tally.observed());
        const std::array row{observed,       observed > 0 ? tally.pgreat() : tally.pless(),
                             permuted.mean,  permuted.sd,
                             permuted.min,   permuted.max,
                             tally.pgreat(), tally.pless()};
        for (int c = 1; c <= 8; ++c) {
            // Missing entries are skipped, leaving the single-precision missing value with which
            // the table was filled.
            if (!is_missing(row[c - 1])) results(r, c) = static_cast<float>(row[c - 1]);
        }
        ++r;
    }
    return results;
}

}  // namespace kovalt
