#pragma once

#include "core/matrix.h"

namespace kovalt {

/// Random-walk (current-flow) betweenness of a connected, square, valued network without missing cells ("A measure of
/// betweenness centrality based on random walks", Social Networks 27, 2005): the mean over ordered pairs of sources and
/// targets of the current through each node, a pair of which the node is an end counting 1. Missing below two nodes.
/// The currents come from the inverse of the reduced laplacian, and each tie's potential differences are summed over
/// all pairs from their sorted order: O(n^3 + ties n log n). Throws Error if the laplacian is singular.
tsvec RandomWalkBetweenness(const tsmat& a);

}  // namespace kovalt
