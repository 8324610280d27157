#pragma once

#include "base/random.h"
#include "core/matrix.h"
#include "numeric/scaling/nonmetric_scaling.h"

namespace kovalt {

// The proximities and start configurations of non-metric scaling, which NonMetricScaling then improves.

/// Each pair with both of its cells present, at their mean, scaled to dissimilarities from 0 to 1 by the largest
/// magnitude (similarities reversed). The mean is written back into the lower triangle.
[[nodiscard]] ProximityList BuildProximityList(tsmat& m, ProximityKind kind);
/// BuildProximityList, sorted by ShellSortPairs into ascending order.
[[nodiscard]] ProximityList RankedProximities(tsmat& m, ProximityKind kind);

/// The principal coordinates of the proximities made Euclidean (missing cells at the middle of the range, then the
/// additive constant); dimensions beyond those with a positive eigenvalue are drawn from the generator, row by row.
[[nodiscard]] tsmat GowerStart(tsmat proximities, ProximityKind kind, int p, SystemGenerator& generator);

/// The classical-scaling start from the ranks of a sorted list alone: each pair pulls its points together by its
/// rank's share, and the eigenvectors after the first, of positive eigenvalue, are the axes.
[[nodiscard]] tsmat TorscaStart(const ProximityList& list, int n, int p);

}  // namespace kovalt
