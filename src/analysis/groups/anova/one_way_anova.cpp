/*
 * Splits the variation of y into parts between and within groups, then judges the between part by
 * permutation. One helper sums over the groups through a given order of the cases: the observed
 * analysis passes it the identity, and the permutation test passes it shuffled orders. Group codes
 * index the tallies directly, so they must lie in 1..k.
 */
#include "analysis/groups/anova/one_way_anova.h"

#include <algorithm>

#include "base/values.h"
#include "numeric/random/permutations.h"
#include "numeric/significance/permutation_test.h"
#include "platform/error.h"

namespace kovalt {
namespace {

/// The sum over groups with a value of (the group's sum)^2 / (its number of values), y read through p.
double group_sum_statistic(const tsvec& y, const tivec& groups, int k, const tivec& p) {
    std::vector<double> sums(k + 1), counts(k + 1);
    for (int i = 1; i <= y.n(); ++i) {
        // Labels stay put while values move, missing ones included, so a group's count can differ
        // between permutations.
        const float value = y[p[i]];
        if (is_missing(value)) continue;
        sums[groups[i]] += value;
        counts[groups[i]] += 1;
    }
    double b = 0;
    for (int g = 1; g <= k; ++g) {
        if (counts[g] > 0) b += sums[g] * sums[g] / counts[g];
    }
    return b;
}

}  // namespace

OneWayAnova one_way_anova(const tsvec& y, const tivec& groups, int k, int permutations, const systemrng& generator) {
    double n = 0, total = 0, squares = 0;
    std::vector<bool> has_value(k + 1);
    for (int i = 1; i <= y.n(); ++i) {
        if (is_missing(y[i])) continue;
        ++n;
        total += y[i];
        squares += double{y[i]} * y[i];
        has_value[groups[i]] = true;
    }
    const int groups_with_values = static_cast<int>(std::count(has_value.begin(), has_value.end(), true));
    OneWayAnova anova;
    double centred = 0;
    for (const float value : y) {
        if (!is_missing(value)) centred += (value - total / n) * (value - total / n);
    }
    anova.sst = centred;
    const double b = group_sum_statistic(y, groups, k, one2n(y.n()));
    // For y = 1, 2, 3, 4 in groups 1, 1, 2, 2, b is 9/2 + 49/2 = 29, so ssb = 29 - 100/4 = 4 and
    // ssw = 30 - 29 = 1.
    anova.ssb = b - total * total / n;
    anova.ssw = squares - b;
    anova.df_between = groups_with_values - 1;
    anova.df_within = static_cast<int>(n) - groups_with_values;
    anova.df_total = static_cast<int>(n) - 1;
    // If y has no values, df_within is 0 and this throws before the NaN in ssb is used.
    if (anova.df_within == 0 || anova.ssw / anova.df_within == 0) throw Error("ERROR: Division by zero");
    anova.f = anova.df_between > 0 ? (anova.ssb / anova.df_between) / (anova.ssw / anova.df_within) : missing;

    // Sums in another order may differ in their last bits; they tie all the same.
    const PermutationPlan plan{.count = std::max(permutations, 0),
                               .rule = {.tolerance = 1e-12 * std::max(1.0, squares)},
                               .on_stop = OnStop::keep_what_is_done};
    // Shuffling changes neither n nor total, so ranking by b ranks by ssb.
    const PermutationTally tally = permutation_test(
        y.n(), plan, [&](tivec& p) { ShuffleVector(p, generator); },
        [&](const tivec& p) { return group_sum_statistic(y, groups, k, p); });
    anova.performed = tally.performed();
    // With 4999 shuffles of which 49 reach the observed sum, this is 50/5000 = 0.01; with none it
    // is 1.
    anova.significance = (tally.ge() + 1.0) / (tally.performed() + 1.0);
    return anova;
}

}  // namespace kovalt
