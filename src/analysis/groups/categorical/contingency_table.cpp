/*
 * Tests whether ties depend on the groups of their nodes. The network is reduced to a list of
 * ties, which is counted by pair of groups and compared by chi-square with the counts expected
 * from the group sizes. Each permutation regroups the nodes and recounts the same ties, so the
 * expected table serves them all.
 */
#include "analysis/groups/categorical/contingency_table.h"

#include <algorithm>
#include <cmath>

#include "core/shuffle.h"
#include "numeric/blocks/group_ties.h"
#include "numeric/significance/permutation_test.h"

namespace kovalt {
namespace {

tdmat count_table(std::span<const Arc> ties, const tivec& groups, int k, TieModel model) {
    tdmat table = arcs_by_group_pair(ties, groups, k);
    if (model == TieModel::undirected) {
        for (int a = 1; a <= k; ++a) {
            // Both cells take the sum: 3 and 2 become 5 and 5. Visiting only b < a keeps a pair
            // from being added twice.
            for (int b = 1; b < a; ++b) table(a, b) = table(b, a) = table(a, b) + table(b, a);
        }
    }
    return table;
}

double chi_square(const tdmat& observed, const tdmat& expected, TieModel model) {
    double sum = 0;
    for (int a = 1; a <= observed.nr(); ++a) {
        // Undirected tables are mirrored, so only the lower triangle counts.
        for (int b = 1; b <= (model == TieModel::undirected ? a : observed.nc()); ++b) {
            const double e = expected(a, b);
            if (e > 0) sum += (observed(a, b) - e) * (observed(a, b) - e) / e;
        }
    }
    return sum;
}

}  // namespace

ContingencyTest contingency_test(const tsmat& network, const tivec& groups, int k, TieModel model, int permutations,
                                 SystemGenerator& generator) {
    const int n = network.nr();
    tbmat ties_of(n, network.nc());
    for (std::size_t c = 0; c < network.cells().size(); ++c) {
        const float x = network.cells()[c];
        // In the default rounding mode 0.5 goes to 0 and is no tie, while 0.6 is one.
        ties_of.cells()[c] = !is_missing(x) && std::nearbyint(x) >= 1;
    }
    std::vector<Arc> ties = arcs_of(ties_of, false);
    // A symmetric tie appears as two arcs; this keeps the one from the higher node.
    if (model == TieModel::undirected) std::erase_if(ties, [](const Arc& arc) { return arc.from < arc.to; });

    ContingencyTest test;
    test.observed = count_table(ties, groups, k, model);
    double total = 0;
    for (int a = 1; a <= k; ++a) {
        for (int b = 1; b <= (model == TieModel::undirected ? a : k); ++b) total += test.observed(a, b);
    }
    tivec sizes(k);
    for (const int g : groups) ++sizes[g];
    const double pairs = static_cast<double>(n) * (n - 1);
    test.expected.allocsize(k, k);
    for (int a = 1; a <= k; ++a) {
        for (int b = 1; b <= k; ++b) {
            // Ordered pairs in the cell: sizes 3 and 2 give 6 and 2 within and, undirected, 12
            // between, of 20 in all. Ten ties are then expected as 3, 1 and 6.
            const double share = a == b ? static_cast<double>(sizes[a]) * (sizes[a] - 1)
                                        : (model == TieModel::undirected ? 2.0 : 1.0) * sizes[a] * sizes[b];
            test.expected(a, b) = pairs > 0 ? total * share / pairs : 0;
        }
    }
    test.chi_square = chi_square(test.observed, test.expected, model);

    test.average.allocsize(k, k);
    const auto shuffle = [&](tivec& p) { swap_each_with_later(p, generator); };
    test.performed = for_each_permutation(n, {.count = permutations}, shuffle, [&](const tivec& p) {
        const tdmat permuted = count_table(ties, permuted_groups(groups, p), k, model);
        for (std::size_t c = 0; c < permuted.cells().size(); ++c) test.average.cells()[c] += permuted.cells()[c];
        test.as_large += chi_square(permuted, test.expected, model) >= test.chi_square;
    });
    // Without permutations the average stays 0 and is not divided.
    if (test.performed > 0) {
        for (double& cell : test.average.cells()) cell /= test.performed;
    }
    return test;
}

}  // namespace kovalt
