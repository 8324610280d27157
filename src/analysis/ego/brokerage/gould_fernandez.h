#pragma once

#include <array>
#include <cstdint>

#include "core/matrix3.h"
#include "graph/graph.h"

namespace kovalt {

// Brokerage roles ("Structures of Mediation: A Formal Approach to Brokerage in Transaction Networks", Sociological
// Methodology 19, 1989). An instance is a path a -> b -> t among three nodes with cells above 0 and a cell of exactly 0
// from a to t; its role comes from the groups of the three.

enum class BrokerageRole { coordinator, gatekeeper, representative, consultant, liaison };

/// The role of an instance from the groups of source, broker and target.
BrokerageRole role_of(int source, int broker, int target);

/// The expected score in each role and its variance, for a broker of each group, if ties fall independently with
/// the network's density (the classical tests of the paper above).
struct RoleMoments {
    /// Row: group; column: the five roles and the total.
    tdmat expected, variance;
};
RoleMoments classical_expectations(const tivec& sizes, double density);

/// For each broker and role, the number of node triples of that role, given the group sizes, times the broker's total
/// over all triples. `scores` are then divided by these where they are above 1E-7. Returns the expected values.
tsmat relative_brokerage(tsmat& scores, const tivec& sizes);

struct BrokerageCounts {
    /// A row for each broker: Coordinator, Gatekeeper, Representative, Consultant, Liaison and Total.
    tsmat scores;
    /// Matrix b, row and column the groups of source and target: what b brokers between them.
    tsmat3 groups;
};

/// `cells` are the network's whole numbers; `group` codes the nodes 1..k. Unweighted, each instance counts 1;
/// weighted, each of the brokers of a pair gets 1 over their number, added pair by pair in the order of source and then
/// target. The ties and the cells that are not 0 are listed from the cells, then the two-paths are walked:
/// O(cells + the sum over nodes of in-degree x out-degree).
BrokerageCounts count_brokerage(const DenseMatrix<std::int16_t>& cells, const tivec& group, int k, bool weighted);

}  // namespace kovalt
