/*
 * Counts the arcs that stay inside a group and those that leave it, by group and by node, and
 * tallies the same counts over random permutations of the groups.
 */
#include "analysis/groups/mixing/ei_index.h"

#include "core/shuffle.h"
#include "numeric/blocks/group_ties.h"

namespace kovalt {

EIIndexTest ei_index_test(const tbmat& symmetric, const tivec& groups, int k, const EIOptions& options,
                          SystemGenerator& generator) {
    const std::vector<Arc> arcs = arcs_of(symmetric, options.loops);
    const int n = groups.n();
    EIIndexTest test{.group_ties = tdmat(k, 2), .node_ties = tdmat(n, 2)};
    for (const Arc& arc : arcs) {
        // Column 1 holds arcs within the group, column 2 arcs to other groups. The group also
        // serves as a row number, so groups must run from 1 to k.
        const int column = groups[arc.from] == groups[arc.to] ? 1 : 2;
        test.group_ties(groups[arc.from], column) += 1;
        test.node_ties(arc.from, column) += 1;
    }
    test.internal = arcs_within_groups(arcs, groups);
    test.external = static_cast<std::int64_t>(arcs.size()) - test.internal;
    // Without permutations the tallies and the number performed keep their initial state.
    if (options.permutations < 1) return test;

    const auto total = static_cast<double>(arcs.size());
    const auto observed = static_cast<double>(test.internal);
    // The total never changes, so the internal count settles the rest: of 10 arcs with 4 internal,
    // 6 are external and the difference is 10 - 8 = 2.
    test.tallies = {PermutationTally(observed), PermutationTally(total - observed),
                    PermutationTally(total - 2 * observed)};
    test.performed = for_each_permutation(
        n, {.count = options.permutations, .on_stop = OnStop::keep_what_is_done},
        [&](tivec& p) { swap_each_with_any_once_seeded(p, generator); },
        [&](const tivec& p) {
            const auto internal = static_cast<double>(arcs_within_groups(arcs, permuted_groups(groups, p)));
            test.tallies[0].add(internal);
            test.tallies[1].add(total - internal);
            test.tallies[2].add(total - 2 * internal);
        });
    return test;
}

}  // namespace kovalt
