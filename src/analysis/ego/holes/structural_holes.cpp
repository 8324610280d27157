/*
 * Fills one row of structural-hole measures for each ego, plus ego-by-alter tables of redundancy
 * and constraint. Both routes begin with empty_tables, which fixes sizes, titles and labels, and
 * then write one row per ego. The whole-network route asks a single HoleMeasures object about each
 * node in turn, while the ego-network route cuts out a small matrix around each ego and measures
 * its node 1. store_dyads translates the alters' numbers back to those of the whole network.
 */
#include "analysis/ego/holes/structural_holes.h"

#include <array>
#include <cmath>

#include "core/columns.h"
#include "core/submatrix.h"
#include "graph/dependencies.h"
#include "graph/ego_holes.h"
#include "graph/ego_network.h"

namespace kovalt {
namespace {

tsmat dyadic_table(const tsmat& network, std::string title) {
    tsmat table(network.nr(), network.nc());
    table.title = std::move(title);
    table.rdvn = network.rdvn;
    table.cdvn = network.cdvn;
    return table;
}

// With dyads skipped, the two dyadic tables stay default-constructed and have no cells to write,
// so a caller must test the same flag before it calls store_dyads.
StructuralHoles empty_tables(const tsmat& network, const tstrvec& measures, std::string redundancy_title,
                             DyadicTables dyads = DyadicTables::kept) {
    StructuralHoles tables{tsmat(network.nr(), measures.n())};
    if (dyads == DyadicTables::kept) {
        tables.redundancy = dyadic_table(network, std::move(redundancy_title));
        tables.constraint = dyadic_table(network, "Dyadic Constraint");
    }
    tables.measures.title = "Structural Hole Measures";
    tables.measures.rdvn = network.rdvn;
    tables.measures.cdvn = measures;
    return tables;
}

/// `nodes` gives the number in the whole network of each node that was measured.
void store_dyads(StructuralHoles& tables, int ego, const EgoHoles& holes, const tivec& nodes) {
    // Only alters' cells are written. If nodes is 4, 2, 7, an alter numbered 3 goes to column 7.
    for (const EgoHoles::Alter& alter : holes.alters) {
        tables.redundancy(ego, nodes[alter.node]) = static_cast<float>(alter.redundancy);
        tables.constraint(ego, nodes[alter.node]) = static_cast<float>(alter.constraint);
    }
}

void mark_unreached(StructuralHoles& tables, int first) {
    for (tsmat* table : {&tables.measures, &tables.redundancy, &tables.constraint}) {
        for (int ego = first; ego <= table->nr(); ++ego) std::ranges::fill(table->row(ego), missing_as<float>);
    }
}

/// Of node 1.
double ego_betweenness(const Graph& egonet) {
    // Adds up what each other node's shortest paths owe to the ego. Sources start at 2, so paths
    // that begin at the ego do not count. With two alters tied only to the ego, sources 2 and 3
    // add 1 each, giving 2.
    Dependencies dependencies(egonet);
    double sum = 0;
    for (int source = 2; source <= egonet.n(); ++source) {
        dependencies.of(source);
        sum += dependencies.on(1);
    }
    return sum;
}

// The order must match the nine column labels given in ego_network_holes, since the values are
// copied by position.
std::array<double, 9> ego_row(const tegonetstructuralholes& holes, const Graph& egonet, double undefined) {
    const bool has_alters = holes.degree > 0;
    return {static_cast<double>(holes.degree),
            holes.effectivesize,
            has_alters ? holes.efficiency : undefined,
            has_alters ? holes.constraint : undefined,
            holes.hierarchy,
            ego_betweenness(egonet),
            has_alters && holes.constraint > 0 ? std::log(holes.constraint) : undefined,
            holes.indirect,
            holes.density};
}

/// `shape` has the network's size and labels.
template <class Network>
StructuralHoles whole_network_tables(const Network& network, const tsmat& shape, DyadicTables dyads) {
    StructuralHoles tables = empty_tables(shape, {"EffSize", "Efficiency", "Constraint", "Hierarchy", "Indirects"},
                                          "Dyadic redundancy", dyads);
    HoleMeasures measures(network, HolesModel::whole_network);
    // The alters are already numbered as in the whole network here, so the mapping is the
    // identity.
    const tivec nodes = one2n(shape.nr());
    for (const int ego : nodes) {
        checkpoint(ego, nodes.n());
        const EgoHoles holes = measures.of(ego);
        if (dyads == DyadicTables::kept) store_dyads(tables, ego, holes, nodes);
        copyvec2row(
            tables.measures, ego,
            std::array{holes.effectivesize, holes.efficiency, holes.constraint, holes.hierarchy, holes.indirect});
    }
    return tables;
}

}  // namespace

StructuralHoles whole_network_holes(const tsmat& network, DyadicTables dyads) {
    return whole_network_tables(network, network, dyads);
}

StructuralHoles whole_network_holes(const SparseRows& network, const tsmat& header, DyadicTables dyads) {
    return whole_network_tables(network, header, dyads);
}

StructuralHoles ego_network_holes(const tsmat& network, const EgoNetworkOptions& options) {
    StructuralHoles tables = empty_tables(network,
                                          {"Degree", "EffSize", "Efficiency", "Constraint", "Hierarchy",
                                           "Ego Betweenness", "Ln(Constraint)", "Indirects", "Density"},
                                          "Dyadic Redundancy");
    // options.ties decides who is an alter; the tie values that are measured still come from the
    // network itself.
    const Graph neighborhoods = Graph(network).neighborhoods(options.ties);
    tsmat egonet;
    for (int ego = 1; ego <= network.nr(); ++ego) {
        if (StepWaitingProgress(ego, network.nr())) {
            // The current ego has not been measured yet, so marking starts with it: a stop at ego
            // 5 of 10 blanks rows 5 to 10.
            mark_unreached(tables, ego);
            break;
        }
        // The ego has to come first in this list, because the measures and the betweenness below
        // are taken at node 1.
        const tivec nodes = SelectEgoNetwork(neighborhoods, ego);
        copyvaldsl(egonet, network, nodes, nodes);
        const tegonetstructuralholes holes(egonet, 1);
        store_dyads(tables, ego, holes, nodes);
        copyvec2row(tables.measures, ego, ego_row(holes, Graph(egonet), options.undefined));
    }
    return tables;
}

}  // namespace kovalt
