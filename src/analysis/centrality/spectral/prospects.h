#pragma once

#include "core/matrix.h"

namespace kovalt {

// How influence crosses between camps. In `influence`, which is square, cell (i, j) tells how much j influences i;
// the diagonal and missing cells add nothing. Every node has a team or a friendliness.

/// A row for each node and 12 labelled columns. A share of no influence is 0.
[[nodiscard]] tsmat team_influence(const tsmat& influence, const tivec& teams);

/// A row for each node and 22 labelled columns. A share of no influence is missing. A node of missing friendliness
/// counts as neither friend nor enemy, and lacks the measures that need its own.
[[nodiscard]] tsmat friendliness_influence(const tsmat& influence, const tsvec& friendliness);

/// From 0 to 1, unless the values are all equal.
[[nodiscard]] tsvec rescaled_friendliness(tsvec friendliness);

/// Geodesic distances, n where there is no path, under the network's title and labels. Given teams, a path of several
/// ties must stay within one. A self-tie is at distance 1.
[[nodiscard]] tsmat influence_distances(tsmat network, const tivec& teams = {});

/// 1 / distance^beta; 0 on the diagonal and where there is no path.
[[nodiscard]] tsmat attenuated_influence(tsmat distances, double beta);

}  // namespace kovalt
