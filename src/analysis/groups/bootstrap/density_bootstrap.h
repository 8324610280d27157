#pragma once

#include <span>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

struct DensityAndVariance {
    /// The mean of the present cells, the diagonal left out of a square matrix; missing without a cell.
    double density = 0;
    /// Their sample variance; 0 for one or two cells, missing without a cell.
    double variance = 0;
};

[[nodiscard]] DensityAndVariance DensityAndTieVariance(const tsmat& m);

/// n draws of a node with replacement, from the subtractive generator.
[[nodiscard]] tivec BootstrapNodeSample(int n);

/// What cells (i, j) and (j, i) take where both sampled nodes are one and a pair (a, b) is drawn in their place.
enum class RedrawnPair {
    /// Cells (a, b) and (b, a).
    mirrored,
    /// Cell (a, b), both.
    one_cell,
};

/// Fills each resample from its network, all from one node sample, cell by cell: cell (i, j) is the network's cell
/// of the sampled nodes; where both are one node, a pair of distinct nodes is drawn for (i, j) and (j, i) together,
/// the same pair for every network. The draws come in the order of the cells. Networks of at least 2 nodes.
void BootstrapResample(std::span<const tsmat* const> networks, std::span<tsmat* const> resamples, const tivec& sample,
                       RedrawnPair redrawn = RedrawnPair::mirrored);

}  // namespace kovalt
