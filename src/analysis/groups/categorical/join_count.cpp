/*
 * Counts each tie of a symmetric network once by the categories at its two ends, then repeats the
 * count for random relabellings of the nodes. The list of arcs is built once and reused, so a
 * relabelling changes nothing but the categories.
 */
#include "analysis/groups/categorical/join_count.h"

#include <algorithm>

#include "core/shuffle.h"
#include "numeric/blocks/group_ties.h"

namespace kovalt {
namespace {

std::array<double, 3> joins(std::span<const Arc> edges, const tivec& categories) {
    const tdmat pairs = arcs_by_group_pair(edges, categories, 2);
    // A mixed tie is kept in one direction, which may be 1 to 2 or 2 to 1, so both cells go into
    // the middle count.
    return {pairs(1, 1), pairs(1, 2) + pairs(2, 1), pairs(2, 2)};
}

}  // namespace

JoinCounts join_counts(const tbmat& symmetric, const tivec& categories, int permutations, SystemGenerator& generator) {
    std::vector<Arc> edges = arcs_of(symmetric, false);
    // Arcs (5, 2) and (2, 5) are one tie; the arc from 5 to 2 stays.
    std::erase_if(edges, [](const Arc& arc) { return arc.from < arc.to; });
    JoinCounts counts;
    counts.observed = joins(edges, categories);
    if (permutations < 1) return counts;
    for (const double observed : counts.observed) counts.tallies.emplace_back(observed);
    for_each_permutation(
        categories.n(), {.count = permutations, .on_stop = OnStop::keep_what_is_done},
        [&](tivec& p) { swap_each_with_any_once_seeded(p, generator); },
        [&](const tivec& p) {
            const auto permuted = joins(edges, permuted_groups(categories, p));
            for (int c = 0; c < 3; ++c) counts.tallies[c].add(permuted[c]);
        });
    return counts;
}

}  // namespace kovalt
