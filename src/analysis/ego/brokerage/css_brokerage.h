#pragma once

#include <array>

#include "core/matrix.h"
#include "graph/graph.h"

namespace kovalt {

// Holes around an actor of a cognitive social structure: in a network taken as true, and in the actor's own
// perception of it. Both networks are read with missing cells as 0; a tie is a cell above 0, and two alters are
// untied while their cells stay below 1E-7.

/// Which network's ties make a node an alter.
enum class AlterInclusion { truth, perceived, either, both };
/// Whether two alters are tied by one arc or only by a reciprocated pair.
enum class AlterAlterTie { reciprocated, one_way };

struct CssOptions {
    /// Which cells tie ego to a node.
    TieDirection ego_alter = TieDirection::out;
    AlterInclusion inclusion = AlterInclusion::either;
    AlterAlterTie alter_alter = AlterAlterTie::one_way;
    bool proportions = false;
};

/// TP, Tp, tP, tp: the pairs of alters that are a hole in both networks, in the true one only, in the perceived one
/// only, in neither; then Size and Pairs. All missing for an ego with fewer than two alters. With proportions, the
/// first four are shares of the pairs. O(n + Size^2).
std::array<double, 6> css_brokerage(const tsmat& truth, const tsmat& perceived, int ego, const CssOptions& options);

}  // namespace kovalt
