#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace kovalt::bench {

/// The ties of a network grown by preferential attachment with triad formation ("Growing scale-free networks with
/// tunable clustering", Physical Review E 65, 2002): each new node ties to `ties_per_node` others, the first by
/// preferential attachment, each further one closing a triangle with probability `triad` (to a neighbour of the
/// node last reached by attachment), else by attachment again. Nodes count from 1; the first `ties_per_node + 1`
/// form a clique. The draws are whole numbers of the seeded Mersenne twister, so the network is the same with every
/// library.
inline std::vector<std::pair<int, int>> clustered_attachment_ties(int n, int ties_per_node, double triad,
                                                                  unsigned seed) {
    std::mt19937 random(seed);
    const auto below = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const auto triad_threshold = static_cast<std::uint32_t>(triad * 4294967295.0);
    std::vector<std::pair<int, int>> ties;
    std::vector<std::vector<int>> alters(n + 1);
    std::vector<int> ends;  // each node as often as its degree: a uniform draw attaches preferentially
    const auto tie = [&](int a, int b) {
        ties.emplace_back(a, b);
        alters[a].push_back(b);
        alters[b].push_back(a);
        ends.push_back(a);
        ends.push_back(b);
    };
    const int seed_nodes = std::min(n, ties_per_node + 1);
    for (int a = 1; a <= seed_nodes; ++a) {
        for (int b = a + 1; b <= seed_nodes; ++b) tie(a, b);
    }
    std::vector<int> chosen;
    for (int node = seed_nodes + 1; node <= n; ++node) {
        chosen.clear();
        int attached = 0;
        while (std::ssize(chosen) < ties_per_node) {
            int candidate = 0;
            const bool close_triangle = attached != 0 && random() < triad_threshold;
            if (close_triangle) {
                candidate = alters[attached][below(alters[attached].size())];
            } else {
                candidate = ends[below(ends.size())];
            }
            if (std::find(chosen.begin(), chosen.end(), candidate) != chosen.end()) continue;
            chosen.push_back(candidate);
            if (!close_triangle) attached = candidate;
        }
        for (const int alter : chosen) tie(node, alter);
    }
    return ties;
}

}  // namespace kovalt::bench
