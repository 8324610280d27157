/*
 * Works out which nodes survive pruning and returns their positions in ascending order, leaving
 * the cutting of the matrix to the caller.
 */
#include "transform/prune/prune.h"

#include "graph/components.h"
#include "graph/graph.h"

namespace kovalt {

tivec non_isolates(const tsmat3& network) {
    const int n = network.nr();
    std::vector<char> tied(n + 1, 0);
    for (int k = 1; k <= network.nm(); ++k) {
        const tsmat& level = network.level(k);
        for (int i = 1; i <= n; ++i) {
            const auto row = level.row(i);
            for (int j = 1; j <= n; ++j) {
                if (j == i || !is_tie(row[j - 1])) continue;
                // One tie marks both ends, so a node that only receives is kept too.
                tied[i] = tied[j] = 1;
            }
        }
    }
    tivec kept;
    for (int i = 1; i <= n; ++i) {
        if (tied[i]) kept.append(i);
    }
    return kept;
}

tivec main_component(const tsmat& network) { return largest_component(Graph(network), Connection::weak); }

tivec without_pendants(const tsmat& network) {
    const Graph out(network);
    const Graph in = out.reversed();
    const int n = out.n();
    std::vector<int> degree(n + 1, 0);
    std::vector<char> present(n + 1, 1);
    for (int i = 1; i <= n; ++i) {
        // A self-loop adds 0 to the degree.
        for (const int j : out.getalters(i)) degree[i] += j != i;
    }
    std::vector<int> pendants;
    for (int i = 1; i <= n; ++i) {
        if (degree[i] == 1) pendants.push_back(i);
    }
    while (!pendants.empty()) {
        // The whole pass is cleared before degrees are lowered, so pendants tied to each other
        // leave together.
        for (const int v : pendants) present[v] = 0;
        std::vector<int> lowered;
        for (const int v : pendants) {
            for (const int u : in.getalters(v)) {
                if (u == v || !present[u]) continue;
                --degree[u];
                lowered.push_back(u);
            }
        }
        // Degrees are tested only after the pass has lowered them all. In the path 1-2-3, node 2
        // falls from 2 to 0 and stays as an isolate; a test after the first step would see 1 and
        // remove it. In the path 1-2-3-4, nodes 2 and 3 fall to 1 and go next, leaving nothing.
        pendants.clear();
        for (const int u : lowered) {
            // A node lowered twice is met twice; the flag takes it once.
            if (present[u] == 1 && degree[u] == 1) {
                pendants.push_back(u);
                present[u] = 2;
            }
        }
        for (const int u : pendants) present[u] = 1;
    }
    tivec kept;
    for (int i = 1; i <= n; ++i) {
        if (present[i]) kept.append(i);
    }
    return kept;
}

}  // namespace kovalt
