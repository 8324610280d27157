#include "graph/core_numbers.h"

#include <algorithm>
#include <vector>

namespace kovalt {

tivec CoreNumbers(const Graph& graph) {
    const int n = graph.n();
    tivec degree(n);
    for (int v = 1; v <= n; ++v)
        degree[v] = static_cast<int>(std::ranges::count_if(graph.getalters(v), [v](int alter) { return alter != v; }));
    const int largest = n == 0 ? 0 : std::ranges::max(degree);

    // The nodes in ascending order of their current degree: those of degree d start at start[d].
    std::vector<int> start(largest + 2, 0);
    for (const int d : degree) ++start[d + 1];
    for (int d = 1; d <= largest + 1; ++d) start[d] += start[d - 1];
    std::vector<int> order(n), position(n + 1);
    {
        std::vector<int> next = start;
        for (int v = 1; v <= n; ++v) {
            position[v] = next[degree[v]]++;
            order[position[v]] = v;
        }
    }

    // A node that loses an arc to a node of lower degree moves to the front of its block, and the block's start
    // past it, which puts it at the end of the block below. The degree of each node taken from the front is final.
    const Graph senders = graph.reversed();
    for (int i = 0; i < n; ++i) {
        const int v = order[i];
        for (const int u : senders.getalters(v)) {
            if (u == v || degree[u] <= degree[v]) continue;
            const int d = degree[u];
            const int first = order[start[d]];
            if (first != u) {
                std::swap(order[position[u]], order[start[d]]);
                std::swap(position[u], position[first]);
            }
            ++start[d];
            --degree[u];
        }
    }
    return degree;
}

}  // namespace kovalt
