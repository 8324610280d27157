/*
 * Goes over the network twice with the same visitor: once to count edges, since the first line
 * must state their number, and once to write the neighbours. Sharing for_each_neighbour keeps that
 * count and the lines in agreement.
 */
#include "formats/exchange/metis/metis_graph.h"

#include <algorithm>
#include <cmath>

#include "platform/progress.h"

namespace kovalt {
namespace {

/// Calls visit(k, weight) for each neighbour k of vertex j, ascending: the network's row j tiled with its column j.
template <class Visit>
void for_each_neighbour(const SparseRows& network, const SparseRows& mirror, int j, Visit visit) {
    for_each_cell_either_way(network, mirror, j, [&](int k, float out, float in) {
        if (k == j || !(is_tie(out) || is_tie(in))) return;
        double larger = 0;
        for (const float cell : {out, in}) {
            // A missing cell must not take part in the maximum, as its large code would win.
            if (is_tie(cell)) larger = std::max<double>(larger, cell);
        }
        // Cells 2.6 and 1 give 3; a lone 0.3 would round to 0 and is raised to 1.
        visit(k, std::max(1.0, std::nearbyint(larger)));
    });
}

}  // namespace

void write_metis_graph(TextSink& out, const SparseRows& network, MetisWeights weights) {
    const int n = network.n();
    const SparseRows mirror = network.transposed();
    std::size_t ends = 0;
    for (int j = 1; j <= n; ++j) for_each_neighbour(network, mirror, j, [&](int, double) { ++ends; });
    // Each edge was met from both of its ends, hence the half. The put() below ends this line even
    // when its text is empty.
    out.print("{} {}", n, ends / 2);
    out.put(weights == MetisWeights::valued ? " 1" : "");
    for (int j = 1; j <= n; ++j) {
        checkpoint(j, n);
        if (weights == MetisWeights::valued) {
            for_each_neighbour(network, mirror, j, [&](int k, double weight) { out.print(" {} {:.0f}", k, weight); });
        } else {
            for_each_neighbour(network, mirror, j, [&](int k, double) { out.print(" {}", k); });
        }
        out.lf();
    }
}

}  // namespace kovalt
