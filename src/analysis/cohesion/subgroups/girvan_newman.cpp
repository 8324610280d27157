/*
 * Splits a network by taking its edges away round by round and keeps a column of component labels
 * each time the number of components changes.
 */
#include "analysis/cohesion/subgroups/girvan_newman.h"

#include <cstdint>

#include "core/columns.h"
#include "core/node_list_editing.h"
#include "graph/edge_removal.h"

namespace kovalt {

timat girvan_newman_partitions(tnodelist network, int most_clusters) {
    removereflexiveties(network);
    const int n = network.nr();
    timat partitions(n, 0);
    EdgeRemoval removal(std::move(network), TopArcs::equal_at_four_decimals);
    const auto store = [&] {
        const Components& components = removal.components();
        appendcol(partitions, "C" + std::to_string(components.count), components.label);
    };
    if (removal.arcs_left() == 0) {
        store();
        return partitions;
    }
    const std::int64_t most_rounds = std::int64_t{n} * (n - 1) / 2;
    int stored_count = 0;
    for (std::int64_t round = 1; removal.step(); ++round) {
        const int count = removal.components().count;
        if (count != stored_count) store();
        stored_count = count;
        // Tested after storing, so the last column can pass the limit: a step from 3 to 5
        // components under a limit of 4 still gives C5.
        if (count >= most_clusters || round >= most_rounds || removal.arcs_left() == 0) break;
    }
    return partitions;
}

}  // namespace kovalt
