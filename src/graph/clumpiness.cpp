#include "graph/clumpiness.h"

#include "base/values.h"
#include "graph/bit_rows.h"
#include "graph/breadth_first.h"
#include "platform/progress.h"

namespace kovalt {

double ClumpinessIndex(const Graph& network) {
    const int n = network.n();
    const BitRows ties(network);
    BreadthFirst search(n);
    double near = 0, far = 0;
    for (int i = 1; i <= n; ++i) {
        checkpoint(i, n);
        search.from(network, i, {.max_distance = 2});
        for (const int j : search.order()) {
            if (j == i) continue;
            double overlap = 0;
            for (const int a : network.getalters(j)) overlap += a != i && a != j && ties[i].has(a) ? 1 : 0;
            (search.distance(j) == 1 ? near : far) += overlap;
        }
    }
    return near + far > 0 ? 1 - far / (near + far) : missing;
}

}  // namespace kovalt
