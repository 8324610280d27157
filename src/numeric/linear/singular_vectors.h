#pragma once

#include <span>

#include "numeric/linear/svd.h"

namespace kovalt {

/// Puts the singular values in descending order, and the columns of U and V with them.
void SortSvdFactors(Svd& factors);

/// Negates each column in which more than half of the cells are negative. Missing cells stay missing.
void FlipNegativeColumns(tsmat& m);

/// The sign rule for a single vector of scores. Unlike a count of signs, it is not misled by the zeros and the
/// rounding noise of a disconnected network.
void make_sum_positive(std::span<float> scores);

enum class ScoreSigns { as_decomposed, positive };

struct RowColumnScores {
    tsvec rows;
    tsvec columns;
};

/// The singular vectors of the largest singular value; zeros for a matrix of rank 0. Throws NoConvergence. With
/// positive signs, each vector is negated when most of its scores are negative, or, where at least half of them are 0,
/// when their sum is.
RowColumnScores FirstSingularVectors(tsmat a, ScoreSigns signs);

}  // namespace kovalt
