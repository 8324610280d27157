/*
 * Builds a starting partition in three steps: the farthest pair founds groups 1 and 2, further
 * seeds are added until there are enough, and the remaining nodes join their nearest seed. All
 * steps read the proximities through one distance function, in which larger means farther for
 * either kind of proximity. A group of 0 marks a node not yet placed.
 */
#include "numeric/partition_search/seed_partition.h"

#include <algorithm>
#include <limits>

#include "core/transpose.h"

namespace kovalt {
namespace {

/// A missing proximity is no distance at all: such a pair is never farthest nor nearest.
constexpr float unknown = -std::numeric_limits<float>::infinity();

/// The first two seeds: the later node, then the earlier one.
tivec farthest_pair(int n, const auto& distance) {
    tivec pair{2, 1};
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            // The strict comparison keeps the earliest of equal pairs, and {2, 1} if all are
            // missing.
            if (distance(i, j) > distance(pair[1], pair[2])) pair = {i, j};
        }
    }
    return pair;
}

/// Among the nodes that have no group yet.
int farthest_from_a_seed(const tivec& seeds, const tivec& group, const auto& distance) {
    int farthest = 0;
    float largest = 0;
    for (const int seed : seeds) {
        for (int node = 1; node <= group.n(); ++node) {
            if (group[node] != 0) continue;
            const float d = distance(seed, node);
            // The first free node is taken whatever its distance, so one is found even if all
            // distances are missing.
            if (farthest == 0 || d > largest) farthest = node, largest = d;
        }
    }
    return farthest;
}

}  // namespace

tivec InitialPartitionFromSeeds(const tsmat& proximities, int k, Proximity kind) {
    check_square(proximities);
    const int n = proximities.nr();
    if (n < 2) return tivec(n, 1);
    const auto distance = [&](int i, int j) {
        const float x = proximities(i, j);
        if (is_missing(x)) return unknown;
        return kind == Proximity::similarity ? -x : x;
    };

    tivec seeds = farthest_pair(n, distance);
    tivec group(n);
    group[seeds[1]] = 1;
    group[seeds[2]] = 2;
    while (seeds.n() < std::min(k, n)) {
        const int seed = farthest_from_a_seed(seeds, group, distance);
        group[seed] = seeds.append(seed);
    }
    for (int node = 1; node <= n; ++node) {
        if (group[node] != 0) continue;
        const auto nearness = [&](int seed) {
            const float d = distance(node, seed);
            // Without this flip the minus infinity of a missing pair would win as the smallest
            // distance.
            return d == unknown ? std::numeric_limits<float>::infinity() : d;
        };
        // Among equally near seeds the one chosen first wins.
        group[node] = group[*std::ranges::min_element(seeds, {}, nearness)];
    }
    return group;
}

}  // namespace kovalt
