/*
 * Compares how much out-neighbourhoods overlap for pairs one step apart and for pairs two steps
 * apart.
 */
#include "graph/clumpiness.h"

#include "base/values.h"
#include "graph/breadth_first.h"
#include "platform/progress.h"

namespace kovalt {

double ClumpinessIndex(const Graph& network) {
    const int n = network.n();
    std::vector<char> tied(static_cast<std::size_t>(n) + 1, 0);
    BreadthFirst search(n);
    double near = 0, far = 0;
    for (int i = 1; i <= n; ++i) {
        checkpoint(i, n);
        for (const int a : network.getalters(i)) tied[a] = 1;
        // Limited to 2 steps, so whatever is not at distance 1 belongs to far.
        search.from(network, i, {.max_distance = 2});
        for (const int j : search.order()) {
            if (j == i) continue;
            double overlap = 0;
            for (const int a : network.getalters(j)) overlap += a != i && a != j && tied[a] ? 1 : 0;
            (search.distance(j) == 1 ? near : far) += overlap;
        }
        // Clears only the marks set for i, ready for the next node.
        for (const int a : network.getalters(i)) tied[a] = 0;
    }
    // near 3 and far 1 give 1 - 1 / 4 = 0.75.
    return near + far > 0 ? 1 - far / (near + far) : missing;
}

}  // namespace kovalt
