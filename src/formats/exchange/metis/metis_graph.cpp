#include "formats/exchange/metis/metis_graph.h"

#include <algorithm>
#include <cmath>

#include "graph/graph.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

bool is_edge_cell(float cell) { return cell > 0 && !is_missing(cell); }

double edge_weight(const tsmat& network, int j, int k) {
    double larger = 0;
    for (const float cell : {network(j, k), network(k, j)}) {
        if (is_edge_cell(cell)) larger = std::max<double>(larger, cell);
    }
    return std::max(1.0, std::nearbyint(larger));
}

}  // namespace

void write_metis_graph(TextSink& out, const tsmat& network, MetisWeights weights) {
    const int n = std::min(network.nr(), network.nc());
    // Rows beyond the columns would turn into ties of vertices that are not written.
    tsmat square;
    if (network.nr() > n) {
        square = network;
        square.reallocsize(n, n);
    }
    const Graph edges = Graph(network.nr() > n ? square : network, is_edge_cell).symmetrized();
    out.print("{} {}", n, edges.countarcs() / 2);
    out.put(weights == MetisWeights::valued ? " 1" : "");
    for (int j = 1; j <= n; ++j) {
        checkpoint(j, n);
        for (const int k : edges.getalters(j)) {
            if (weights == MetisWeights::valued) {
                out.print(" {} {:.0f}", k, edge_weight(network, j, k));
            } else {
                out.print(" {}", k);
            }
        }
        out.lf();
    }
}

}  // namespace kovalt
