/*
 * Builds the line graph by first listing the ties at each node and then, for each tie, merging the
 * lists of its two ends.
 */
#include "datasetops/graphs/line_graph.h"

#include <algorithm>

namespace kovalt {

tnodelist line_graph(int nodes, const std::vector<NumberedTie>& ties) {
    const int count = static_cast<int>(ties.size());
    std::vector<std::vector<int>> at_node(nodes + 1);
    for (int t = 1; t <= count; ++t) {
        const auto [from, to] = ties[t - 1];
        at_node[from].push_back(t);
        // A self-loop has one node, so it is entered there once.
        if (to != from) at_node[to].push_back(t);
    }
    tnodelist lines(count, count);
    std::vector<int> adjacent;
    for (int t = 1; t <= count; ++t) {
        adjacent.clear();
        for (const int end : {ties[t - 1].from, ties[t - 1].to}) {
            for (const int other : at_node[end]) {
                if (other != t) adjacent.push_back(other);
            }
        }
        // Sorting brings repeats together for unique: ties 1-2 and 2-1 meet at both nodes, yet
        // each must list the other once.
        std::ranges::sort(adjacent);
        const auto repeats = std::ranges::unique(adjacent);
        adjacent.erase(repeats.begin(), repeats.end());
        lines.setalters(t, tivec(adjacent));
    }
    return lines;
}

}  // namespace kovalt
