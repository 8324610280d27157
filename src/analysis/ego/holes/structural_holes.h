#pragma once

#include "graph/graph.h"

namespace kovalt {

// The structural-hole measures for every node of a square network; ego_holes.h says how ties are read.

struct StructuralHoles {
    /// A row for each node.
    tsmat measures;
    /// Cell (ego, alter); 0 for a node that is no alter. Empty where the caller asked for no dyads.
    tsmat redundancy;
    tsmat constraint;
};

/// Whether the n x n tables of redundancy and constraint are filled, or left empty so that a large network costs
/// only its measures.
enum class DyadicTables { kept, skipped };

/// The alters' ties to the rest of the network count. The measures are EffSize, Efficiency, Constraint, Hierarchy and
/// Indirects. O(cells + the sum of the squared degrees); the dyadic tables add two n x n tables when kept.
[[nodiscard]] StructuralHoles whole_network_holes(const tsmat& network, DyadicTables dyads = DyadicTables::kept);
/// The same of the stored cells of a network whose shape, title and labels the header gives. O(n + the stored cells +
/// the sum of the squared degrees); the dyadic tables add two n x n tables when kept.
[[nodiscard]] StructuralHoles whole_network_holes(const SparseRows& network, const tsmat& header,
                                                  DyadicTables dyads = DyadicTables::kept);

struct EgoNetworkOptions {
    /// Which positive cells make a node an alter.
    TieDirection ties = TieDirection::either;
    /// Stands for the efficiency, the constraint and its logarithm where they have no value.
    double undefined = missing;
};

/// Each node is measured within its ego network. The measures are Degree, EffSize, Efficiency, Constraint, Hierarchy,
/// Ego Betweenness (over ordered pairs), Ln(Constraint), Indirects and Density. After STOP, the rows of the egos that
/// were not reached are missing.
[[nodiscard]] StructuralHoles ego_network_holes(const tsmat& network, const EgoNetworkOptions& options = {});

}  // namespace kovalt
