/*
 * Tests the difference between two group means by shuffling the values over cases whose groups
 * stay fixed. Cases without a value are dropped, the observed statistics set a scale, and the
 * counts of shuffles that reach them become p-values. The group sizes and the total do not change,
 * so the sum of group 1 ranks the shuffles just as the difference in means would.
 */
#include "analysis/hypotheses/nodes/t_test.h"

#include <array>
#include <cmath>

#include "numeric/random/generators.h"
#include "numeric/random/permutations.h"
#include "numeric/significance/permutation_test.h"

namespace kovalt {

TTestResult permutation_t_test(const tivec& groups, const tsvec& values, int permutations, int seed,
                               SystemGenerator& stream) {
    // The cases that have a value, and their groups.
    std::vector<int> group_of;
    std::vector<double> present;
    for (int i = 1; i <= values.n(); ++i) {
        if (is_missing(values[i])) continue;
        group_of.push_back(groups[i]);
        present.push_back(values[i]);
    }
    const int n = static_cast<int>(present.size());
    std::array<double, 2> counts{};
    // A group number less one is an index here, so it must be 1 or 2.
    for (const int g : group_of) counts[g - 1] += 1;

    /// The sum of group 1 and the sum over the groups of sum^2 / count, on the scale of their observed values.
    std::array<double, 2> scale{1, 1};
    // p and its entries count from 1, the vectors from 0, hence the shifts. Values 1 and 3 against
    // 5 and 7 give 4 for the first sum and 16 / 2 + 144 / 2 = 80 for the second statistic.
    const auto statistics = [&](const tivec& p) {
        std::array<double, 2> sums{};
        for (int i = 0; i < n; ++i) sums[group_of[i] - 1] += present[p[i + 1] - 1];
        double squares = 0;
        for (int g = 0; g < 2; ++g) squares += counts[g] > 0 ? sums[g] * sums[g] / counts[g] : 0;
        return std::array{sums[0] / scale[0], squares / scale[1]};
    };
    const auto observed = statistics(one2n(n));
    // The lambda reads scale by reference, so later calls give multiples of the observed size, and
    // one tolerance suits both statistics. An observed zero keeps the scale 1, to avoid a division
    // by zero.
    for (int s = 0; s < 2; ++s) scale[s] = std::abs(observed[s]) > 0 ? std::abs(observed[s]) : 1;

    const systemrng generator(seed, stream);
    // The observed arrangement counts as one of those asked for: 10000 means 9999 shuffles, and
    // 499 of them at least as large give 500 / 10000 = 0.05.
    const PermutationPlan plan{
        .count = std::max(permutations - 1, 0), .rule = {.tolerance = 1e-10}, .on_stop = OnStop::keep_what_is_done};
    const auto tallies = permutation_test(
        n, plan, [&](tivec& p) { ShuffleVector(p, generator); }, statistics);

    TTestResult result;
    double sums[2] = {0, 0};
    for (int i = 0; i < n; ++i) sums[group_of[i] - 1] += present[i];
    if (counts[0] > 0 && counts[1] > 0) result.difference = sums[0] / counts[0] - sums[1] / counts[1];
    result.permutations = tallies[0].performed();
    const double drawn = result.permutations + 1;
    result.group1_greater = (tallies[0].ge() + 1) / drawn;
    result.group2_greater = (tallies[0].le() + 1) / drawn;
    result.two_tailed = (tallies[1].ge() + 1) / drawn;
    return result;
}

}  // namespace kovalt
