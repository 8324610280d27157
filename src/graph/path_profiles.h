#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/matrix.h"

namespace kovalt {

// Nodes compared by the distributions of their paths or ties rather than by whom they reach: nodes in like positions
// of different parts of a network come out alike.

/// What the cells of a network measure, and so which paths are best.
enum class PathData {
    /// Ties of any positive value, whose values add up along the shortest path.
    adjacency = 1,
    /// The strongest path: the larger of two, each as strong as its weakest tie.
    strengths,
    /// The cheapest path: the smaller of two, costing the sum of its ties.
    costs,
    /// The most probable path: the larger of two, the product of its ties.
    probabilities,
};

/// By keywords, case ignored: "a" or "n" adjacency, then "s" or "ca" strengths, "c" or "d" costs (and "r" too where
/// ranks are costs), "p" probabilities. None for another word.
[[nodiscard]] std::optional<PathData> DataTypeFromText(std::string_view text, bool ranks_are_costs = false);
/// "ADJACENCY", "STRENGTHS", "COSTS" (or "COSTS/RANKS"), "PROBABILITIES".
[[nodiscard]] std::string DataTypeName(PathData type, bool ranks_are_costs = false);

/// The number of ties on a best path between each pair, n where there is none, 0 on the diagonal. For adjacency the
/// best path is the shortest, its ties' values added; on 0/1 data a breadth-first search gives the same lengths. Its
/// lengths are held as 16-bit cells are loaded: from 32767 on a length counts as 32766, and a small positive length as
/// 1.
[[nodiscard]] timat optimal_path_lengths(const tsmat& relation, PathData type);

/// Whether the lengths are symmetric, and the largest of them (at least 0).
struct LengthRange {
    bool symmetric = true;
    int largest = 0;
};
[[nodiscard]] LengthRange DistanceSymmetryAndMax(const timat& lengths);

/// Adds to each node's row, after `offset` columns, how many others lie at each length 1..largest from it and, for
/// lengths that are not symmetric, how many lie at each length to it, in the next largest columns. Returns the
/// columns used.
int add_length_frequencies(tsmat& profiles, int offset, const timat& lengths);

/// For a pair of nodes: the squared differences of their rows sorted ascending, and of their columns, over as many
/// values as the shorter has. Values of 1E37 and more are left out, and the cells (i, i) unless the diagonal is
/// valid. Each row and column is sorted once; adds into the lower triangle of `sums`. O(n^2 (n + log n)).
void add_sorted_profile_differences(tsmat& sums, const tsmat& relation, bool include_diagonal);

/// Ties of a 0/1 relation as reciprocals of geodesic distances: n - 1 for neighbours, (n - 1) / d at distance d, and
/// (n - 1) / n without a path; 0 on the diagonal.
void to_reciprocal_geodesics(tsmat& relation);

}  // namespace kovalt
