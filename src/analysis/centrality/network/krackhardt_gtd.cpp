/*
 * Measures how far a directed network departs from an out-tree, by counting pairs of nodes.
 * KrackhardtGTD gets the weak components, the edges and the pairs joined by paths or by a common
 * ancestor, then conformity turns each count of violations into a score. count_directed_pairs goes
 * by strong component, so that one backward and one forward search serve all its members.
 */
#include "analysis/centrality/network/krackhardt_gtd.h"

#include "base/arithmetic.h"
#include "core/renumber.h"
#include "graph/breadth_first.h"
#include "graph/components.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Numbers of unordered pairs of different nodes.
struct DirectedPairs {
    /// With a path either way, and both ways.
    std::int64_t linked = 0, mutual = 0;
    /// With a node, possibly one of the two, that reaches both.
    std::int64_t bounded = 0;
};

DirectedPairs count_directed_pairs(const Graph& graph) {
    const Graph backwards = graph.reversed();
    const Renumbering<int> strong = simplerenumber(getcomponents(graph, Connection::strong).label);
    BreadthFirst ancestors(graph.n()), kin(graph.n());
    std::int64_t paths = 0, mutual = 0, kinships = 0;
    for (int component = 1; component <= strong.k(); ++component) {
        checkpoint(component - 1, strong.k());
        // All members of a strong component have the same ancestors.
        ancestors.from(backwards, strong.codes.lookup(component));
        // Whatever the ancestors reach has a common source with this component. Both searches list
        // the component's own starting node too, hence the - 1 below.
        kin.from(graph, ancestors.order());
        const int size = strong.counts[component];
        paths += size * (std::ssize(ancestors.order()) - 1);
        kinships += size * (std::ssize(kin.order()) - 1);
        mutual += PairCount(size);
    }
    // paths counts ordered pairs, so a mutual pair is in it twice: a cycle of 3 gives 6 paths, 3
    // mutual pairs and 3 linked ones. Kinship holds both ways and is simply halved.
    return {.linked = paths - mutual, .mutual = mutual, .bounded = kinships / 2};
}

double conformity(std::int64_t violations, std::int64_t most) {
    return most > 0 ? 1 - static_cast<double>(violations) / static_cast<double>(most) : missing;
}

}  // namespace

GtdMeasures KrackhardtGTD(const Graph& graph) {
    const Graph undirected = graph.symmetrized();
    const Components weak = getcomponents(undirected, Connection::outward);
    std::int64_t connected = 0;
    for (const int size : simplerenumber(weak.label).counts) connected += PairCount(size);
    const auto edges = static_cast<std::int64_t>(undirected.countarcs() / 2);
    // A tree needs one edge less than it has nodes. A component of 4 has 6 pairs and 3 tree edges,
    // so at most 3 edges are superfluous; a ring of 4 has one of them and an efficiency of 1 - 1/3
    // = 0.667.
    const int tree_edges = graph.n() - weak.count;
    const std::int64_t all = PairCount(graph.n());
    const DirectedPairs pairs = count_directed_pairs(graph);
    // An example for lub: with arcs from 2 to 1 and from 3 to 1, no node reaches both 2 and 3. Of
    // 3 connected pairs 2 are bounded, which is one violation out of 3 - 2 = 1 possible, so lub is
    // 0.
    return {.connectedness = conformity(all - connected, all),
            .hierarchy = conformity(pairs.mutual, pairs.linked),
            .efficiency = conformity(edges - tree_edges, connected - tree_edges),
            .lub = conformity(connected - pairs.bounded, connected - tree_edges)};
}

}  // namespace kovalt
