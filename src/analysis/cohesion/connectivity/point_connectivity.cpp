#include "analysis/cohesion/connectivity/point_connectivity.h"

#include "graph/maximum_flow.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Node i enters at i and leaves at n + i; a tie from i to j runs from n + i to j with a capacity no flow can fill.
FlowNetwork split_network(const Graph& ties) {
    const int n = ties.n();
    tnodelist split(2 * n, 2 * n);
    for (int node = 1; node <= n; ++node) {
        split.appendalter(node, n + node);
        for (const int alter : ties.getalters(node)) {
            if (alter != node) split.appendalter(n + node, alter);
        }
    }
    return FlowNetwork(Graph(split), [n](int from, int to) {
        if (from <= n) return to == from + n ? 1.0 : 0.0;
        return to <= n ? 2.0 * n + 1 : 0.0;
    });
}

}  // namespace

timat PointConnectivity(const Graph& ties, bool symmetric) {
    const int n = ties.n();
    FlowNetwork split = split_network(ties);
    timat counts(n, n);
    for (int i = 1; i <= n; ++i) {
        for (const int j : ties.getalters(i)) counts(i, j) = 1;
    }
    for (int i = 1; i <= n; ++i) {
        checkpoint(i - 1, n);
        for (int j = 1; j <= (symmetric ? i - 1 : n); ++j) {
            if (j == i) continue;
            counts(i, j) += static_cast<int>(split.PairMaximumFlowWithoutArc(n + i, j, n + i, j));
            if (symmetric) counts(j, i) = counts(i, j);
        }
    }
    return counts;
}

}  // namespace kovalt
