#pragma once

#include <cstdint>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Metric multidimensional scaling of one matrix of proximities: they become dissimilarities from 0 to 1, and a
// configuration moves one point at a time towards the least stress.

/// The proximities as dissimilarities from 0 to 1 over all cells, similarities reversed; a missing cell goes to 0.5,
/// or 0 on the diagonal. A range below 1E-4 counts as 1.
void metric_mds_dissimilarities(tsmat& proximities, bool similarities);

/// n x p: the classical-scaling coordinates in the dimensions that have an eigenvalue, the others drawn from the
/// generator, row by row. Throws NoConvergence.
[[nodiscard]] tsmat classical_mds_start(const tsmat& dissimilarities, int p, SystemGenerator& generator);

/// n x p uniform draws from the generator, row by row.
[[nodiscard]] tsmat random_mds_start(int n, int p, SystemGenerator& generator);

struct MetricMds {
    tsmat coordinates;
    double initial_stress = 0;
    double stress = 0;
    int passes = 0;
    /// The stresses of single points that the passes worked out.
    std::int64_t evaluations = 0;
};

/// Improves the start point by point; a start with no stress to speak of (1E-15 or less) is kept as it is.
[[nodiscard]] MetricMds metric_mds(const tsmat& dissimilarities, tsmat start);

}  // namespace kovalt
