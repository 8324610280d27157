#pragma once

#include <cstdint>

#include "core/matrix.h"
#include "numeric/on_stop.h"

namespace kovalt {

// Dissimilarities are a square matrix. A configuration has a row for each point and a column for each dimension.

/// Adds to every cell, the diagonal too, the least constant with which the triangle inequality holds, and returns it.
/// It may be negative; with fewer than three points it is 0. O(n^3).
double AddAdditiveConstant(tsmat& dissimilarities);

struct ClassicalScaling {
    /// n x n: the eigenvectors, those of the first `count` positive eigenvalues multiplied by their roots.
    tsmat coordinates;
    /// In descending order.
    tevec eigenvalues;
    /// The number of eigenvalues whose magnitude is at least 1E-4.
    int count = 0;
};

/// Classical scaling ("Multidimensional scaling: I. Theory and method", Psychometrika 17, 1952). A missing cell stands
/// at the mean squared distance. Throws NoConvergence. O(n^3).
ClassicalScaling TorgersonScaling(tsmat distances);

/// The root of the squared misfits over the squared distances of the configuration, for the lower triangle; 1 if all
/// points coincide.
double ConfigurationStress(const tsmat& dissimilarities, const tsmat& configuration);

/// The same for the distances of one point, were it to stand at the candidate position; 0 if all points coincide.
double PointStress(const tsmat& dissimilarities, const tsmat& configuration, int point, const tevec& candidate);

struct StressMinimum {
    double stress = missing;
    int passes = 0;
    /// How often the stress of a point was worked out, each a pass over its row.
    std::int64_t evaluations = 0;
    /// Whether STOP ended the passes, leaving the points where they had got to.
    bool stopped = false;
};

/// Moves one point at a time by the downhill simplex, in up to 100 passes of growing precision.
StressMinimum MinimizeStressPointwise(const tsmat& dissimilarities, tsmat& configuration,
                                      OnStop on_stop = OnStop::abandon);

}  // namespace kovalt
