#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"
#include "graph/graph.h"

namespace kovalt {

// What happened between two periods to the tie of an ego with each other node. A cell is a tie when present and above
// 0, and no tie when below 0.0001; a missing cell is neither, so a node whose needed cells are missing falls in no
// group. Which cells make a tie is a TieDirection, whose order is that of the dialogs: out of the first node, into it,
// both ways, either way.

/// One group of nodes, and how its members were tied at the first period to the ego's alters of then.
struct tnodeset {
    /// Ascending.
    tivec dsl;
    /// Members with a tie to one of those alters, and their ties to them.
    std::int64_t numfofa = 0, numfoft = 0;
    /// numfoft over the ties possible, numfofa over the members; 0 for an empty group.
    float foftdensity = 0, fofabyNS = 0;
};

/// The alters of an ego at two periods (ego too, if its own cell makes a tie), and the other nodes by their tie with
/// it: kept, lost, new, absent. Ties between a member and an old alter are read at the first period, from the member
/// to the alter for `outgoing`. The matrices must outlive this object.
class tegochangestats {
public:
    /// O(cells).
    tegochangestats(const tsmat& first, const tsmat& second, TieDirection ego_ties, TieDirection alter_ties);

    /// Only the nodes near the ego's alters, and those with missing cells to or from it, are tested one by one; the
    /// others are absent at both periods and untied to the old alters. O(n + the ties of the old alters).
    void run(int ego);

    tnodeset T1ns, T2ns, gained, lost, kept, never;

private:
    bool tied(int period, int ego, int j) const;
    bool untied(int period, int ego, int j) const;

    std::array<const tsmat*, 2> periods_;
    TieDirection ego_ties_;
    std::array<Graph, 2> alters_;
    /// At the first period, the nodes whose alter tie reaches each node.
    Graph old_ties_;
    /// For each node, the others with a missing cell to or from it at either period.
    std::vector<std::vector<int>> missing_;
    std::vector<int> visited_;
    std::vector<std::int64_t> ties_to_old_;
    int stamp_ = 0;
};

}  // namespace kovalt
