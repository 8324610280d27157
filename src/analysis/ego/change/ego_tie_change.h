#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"
#include "graph/graph.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

// What happened between two periods to the tie of an ego with each other node. A cell is a tie when present and above
// 0, and no tie when below 0.0001; a missing cell is neither, so a node whose needed cells are missing falls in no
// group. Which cells make a tie is a TieDirection, whose order is that of the dialogs: out of the first node, into it,
// both ways, either way.

/// One group of nodes, and how its members were tied at the first period to the ego's alters of then.
struct tnodeset {
    /// Ascending.
    tivec dsl;
    /// Members left out of dsl, when the caller wants only their number.
    int unlisted = 0;
    int size() const { return dsl.n() + unlisted; }
    /// Members with a tie to one of those alters, and their ties to them.
    std::int64_t numfofa = 0, numfoft = 0;
    /// numfoft over the ties possible, numfofa over the members; 0 for an empty group.
    float foftdensity = 0, fofabyNS = 0;
};

/// The alters of an ego at two periods (ego too, if its own cell makes a tie), and the other nodes by their tie with
/// it: kept, lost, new, absent. Ties between a member and an old alter are read at the first period, from the member
/// to the alter for `outgoing`.
class tegochangestats {
public:
    /// The cells that are not zero of two square matrices, missing ones included. O(n + those cells).
    tegochangestats(SparseRows first, SparseRows second, TieDirection ego_ties, TieDirection alter_ties);
    /// The same after one pass over the cells of each.
    tegochangestats(const tsmat& first, const tsmat& second, TieDirection ego_ties, TieDirection alter_ties)
        : tegochangestats(SparseRows(first), SparseRows(second), ego_ties, alter_ties) {}

    /// Whether the nodes absent at both periods, most of a sparse network, are listed, or only counted.
    enum class Absent { listed, counted };

    /// Only the nodes with a cell to or from the ego that is not zero, and those tied to its old alters, are tested
    /// one by one; the others are absent at both periods and untied to the old alters. O(the cells of the ego + the
    /// alter ties of its old alters), plus n if the absent are listed.
    void run(int ego, Absent absent = Absent::listed);

    tnodeset T1ns, T2ns, gained, lost, kept, never;

private:
    /// Each period's cells that are not zero, by rows and by columns.
    std::array<SparseRows, 2> cells_, transposed_;
    TieDirection ego_ties_;
    /// At the first period, for each node a, the others j whose alter tie reaches a, ascending: those of a from
    /// old_starts_[a - 1] to old_starts_[a].
    std::vector<std::size_t> old_starts_{0};
    std::vector<int> old_ties_;
    /// The ego's cells to and from each node at each period, 0 where not stored; set for the nodes visited alone.
    std::array<std::vector<float>, 2> from_ego_, to_ego_;
    std::vector<int> visited_, tested_;
    std::vector<std::int64_t> ties_to_old_;
    int stamp_ = 0;
};

}  // namespace kovalt
