#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

// Markov clustering ("Graph Clustering by Flow Simulation", doctoral thesis, 2000): the rows of a stochastic matrix are
// expanded (squared) and inflated (raised to a power and made stochastic again) until each row's mass sits in one
// cell.

struct MarkovOptions {
    double inflation = 2;
    /// Replaces the diagonal before the first step when above 0.
    double loop_gain = 1;
    double max_residual = 0.001;
    /// Cells of smaller magnitude are removed after each inflation.
    double pruning = 0.001;
    int max_iterations = 100;
    /// The sparse way: products of magnitude 1E-6 or less are dropped while squaring, and a node's cluster is the
    /// column of its first stored cell.
    bool sparse = false;
};

struct MarkovResult {
    /// The final flow, n x n.
    tsmat flow;
    /// For each node the first column of its row with a positive cell (sparse: its first stored cell), or 0.
    tivec clusters;
    /// The iterations performed: those that converged, or the limit.
    int iterations = 0;
    bool converged = false;
    /// Sparse only: the nodes whose rows store more than one cell, with their counts.
    std::vector<std::pair<int, int>> unsettled;
};

/// Missing cells count as 0. Each squaring reads an unchanged copy and walks the non-zero cells of each row in column
/// order: its cost is the sum over the stored cells (i, k) of the cells stored in row k.
[[nodiscard]] MarkovResult markov_clustering(const tsmat& network, const MarkovOptions& options = {});

}  // namespace kovalt
