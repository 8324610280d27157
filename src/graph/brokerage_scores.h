#pragma once

#include "graph/graph.h"
#include "graph/score_scaling.h"

namespace kovalt {

// Scores for standing between one's alters in a valued network. Both read a missing cell as 0, never count a node
// among its own alters, and refuse a matrix that is not square.

struct ReinforcedHoles {
    /// Half the total of the holes among each node's alters; normalized, their mean.
    tdvec scores;
    /// Cell (j, i): how far j lacks a tie to i, times how far j's other contacts do.
    tsmat pairs;
};

/// O(n^2 for the pairs, plus for each node its contacts times the nodes that they have ties to); beside the input,
/// the pairs and the ties as sparse rows.
ReinforcedHoles ReinforcedStructuralHoles(const tsmat& network, TieDirection direction, Scaling scaling);

/// Over the ordered pairs of a node's neighbours: the two-step path through the node, discounted by the pair's own tie
/// and divided by the pair's other connections. Ties are summed both ways and scaled to a largest of 1. O(degree^3)
/// for each node.
tdvec CBetScores(tsmat network);

}  // namespace kovalt
