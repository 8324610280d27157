#pragma once

#include "core/matrix3.h"
#include "graph/graph.h"

namespace kovalt {

// Indices of political independence: the ties around a node, each weighted by beta to the power of its distance from
// that node. Distances run along `ties`, and are n where there is no path; `values` is symmetric and has no missing
// cells. A node without ties scores missing. O(n (n + ties)).

/// An arc for every cell of either sign whose magnitude is at least 0.0001.
[[nodiscard]] Graph signed_ties(const tsmat& network);
/// Those that either of two networks of one size has.
[[nodiscard]] Graph signed_ties(tsmat positive, const tsmat& negative);

/// Multiplies the cells between nodes of different groups. Every node has a group.
void discount_outgroup_ties(tsmat& values, const tsvec& groups, double discount);

struct Attenuation {
    double beta = -0.8;
    /// Ties whose nearer end is farther away are ignored.
    int max_distance = 0;
};

struct SimpleIndexOptions {
    /// Weighs a tie by the mean of the weights of its two ends, rather than by its nearer end.
    bool favor_holes = false;
    /// Keeps the terms, which takes n^3 cells.
    bool partials = false;
};

struct SimpleIndex {
    tdvec scores;
    /// Matrix f holds what each tie, seen from either end, adds to twice the score of node f.
    tsmat3 partials;
};

/// The weighted sum of the ties' values.
[[nodiscard]] SimpleIndex simple_independence(const Graph& ties, const tsmat& values, Attenuation attenuation,
                                              SimpleIndexOptions options);

/// The discount times the x at which |beta| (largest degree)^x is 2; 1 where there is no such x.
[[nodiscard]] double smith_exponent(const Graph& ties, double beta, double discount);

struct SmithIndex {
    tdvec scores;
    /// The strengths of the node's own ties.
    tdvec positives, negatives;
};

/// The sum over the distances k of beta^k (P^x - N^x), for the strengths P and N of the positive and of the negative
/// ties at distance k. Self-ties are ignored.
[[nodiscard]] SmithIndex smith_independence(const Graph& ties, const tsmat& values, Attenuation attenuation, double x);

}  // namespace kovalt
