#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// The row and column scores of a decomposition, U and V, get one sign: when the first column of either is negative
/// throughout, both are negated, so that rows and columns are not mirrored against each other. Then, when both have
/// as many rows, their first columns agree in magnitude within 1E-4 row by row and differ somewhere by more than
/// that, V is negated. O(cells).
void align_score_signs(tsmat& u, tsmat& v);

/// How well the first k factors rebuild the matrix, for each k.
struct RankFit {
    /// The cumulative share of the singular values, as a percentage of all of them.
    double percent = 0;
    double r_squared = 0;
    double chi_square = 0;
};

struct Reconstruction {
    /// Each cell from all the factors given.
    tsmat rebuilt;
    std::vector<RankFit> fits;
};

/// What the factors were taken from, when not from the cells themselves: cells divided by their total T and, with
/// the row and column masses r and c, standardized as (p - r c) / sqrt(r c), or as p / sqrt(r c) with the trivial
/// factor kept.
struct Standardized {
    double total = 1;
    tdvec row_masses;
    tdvec column_masses;
    bool trivial_kept = false;
};

/// A from the first K columns of U and V and the values w, in one pass over the cells and the ranks: the rebuilt cell
/// sum(l <= k) w(l) U(i, l) V(j, l), undoing any standardization, and for each k the squared correlation of the
/// observed cells with it (1 when either is constant) and the chi-square over the cells rebuilt above 1E-7. Missing
/// cells take no part in either. `values_total` is the sum of all singular values. Moves the gauge and polls for STOP
/// once a row. O(cells K).
[[nodiscard]] Reconstruction reconstruct(const tsmat& a, const tsmat& u, const tsmat& v, const tevec& w, int count,
                                         double values_total, const Standardized& standardized = {});

}  // namespace kovalt
