/*
 * Counts open and closed two-paths in a network whose absent ties are missing cells.
 * count_transitivity() builds a graph of the eligible legs, walks its two-paths and tests the
 * closing cell of each. Ordered models count on the spot; unordered ones store a packed key for
 * each path and count after a sort.
 */
#include "analysis/cohesion/triads/network_transitivity.h"

#include <algorithm>
#include <vector>

#include "graph/two_paths.h"

namespace kovalt {

double TransitivityCounts::transitivity() const {
    return base() > 0 ? static_cast<double>(closed) / static_cast<double>(base()) : missing;
}

TransitivityCounts count_transitivity(const tsmat& ties, TransitivityStatistic statistic, TriadModel model,
                                      double strong) {
    const std::int64_t n = ties.nr();
    const bool granovetter = statistic == TransitivityStatistic::granovetter;
    const Graph legs(ties, [&](float x) { return !granovetter || x > strong; });
    const auto closes = [&](const TwoPath& path) {
        const float closing = ties(path.start, path.end);
        if (is_missing(closing)) return false;
        // For the ultrametric test, legs of 3 and 5 are closed by a tie of 3 but not by one of 2.
        return statistic != TransitivityStatistic::ultrametric ||
               closing >= std::min(ties(path.start, path.middle), ties(path.middle, path.end));
    };
    const bool ends_ascending = model == TriadModel::undirected_ordered || model == TriadModel::undirected_unordered;
    const bool unordered = model == TriadModel::directed_unordered || model == TriadModel::undirected_unordered;

    TransitivityCounts counts;
    const std::int64_t orderings = n * (n - 1) * (n - 2);
    // With 4 nodes there are 24 orderings, 12 with ascending ends and 4 sets. Fewer than 3 nodes
    // give 0.
    counts.examined = unordered ? orderings / 6 : ends_ascending ? orderings / 2 : orderings;
    // For the unordered models, each two-path's set of three nodes, with whether it closed in the lowest bit: sorted,
    // a set's two-paths come together, and it is closed if any of them is.
    std::vector<std::uint64_t> triples;
    for_each_two_path(legs, [&](const TwoPath& path) {
        // Undirected data show each two-path from both ends; one is kept.
        if (ends_ascending && path.start > path.end) return;
        const bool closed = closes(path);
        if (!unordered) {
            ++(closed ? counts.closed : counts.open);
            return;
        }
        std::array<std::uint64_t, 3> nodes{static_cast<std::uint64_t>(path.start),
                                           static_cast<std::uint64_t>(path.middle),
                                           static_cast<std::uint64_t>(path.end)};
        std::ranges::sort(nodes);
        // Three fields of 21 bits above the flag bit fill the 64 bits, so node numbers must stay
        // below 2^21 = 2097152 or the fields would overlap.
        triples.push_back(nodes[0] << 43 | nodes[1] << 22 | nodes[2] << 1 | static_cast<std::uint64_t>(closed));
    });
    std::ranges::sort(triples);
    for (std::size_t first = 0; first < triples.size();) {
        std::size_t last = first;
        while (last + 1 < triples.size() && triples[last + 1] >> 1 == triples[first] >> 1) ++last;
        // Keys of one set differ in the flag bit alone and closed ones sort last, so the last key
        // decides.
        ++((triples[last] & 1) != 0 ? counts.closed : counts.open);
        first = last + 1;
    }
    return counts;
}

}  // namespace kovalt
