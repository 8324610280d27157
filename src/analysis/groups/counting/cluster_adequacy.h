#pragma once

#include <array>

#include "core/matrix.h"

namespace kovalt {

/// How much of the tie weight of a proximity matrix falls inside the clusters 1..k (k of at least 2) of a partition:
/// Eta, Q, Q-prime, E-I, S and Kappa, in that order. The cells (i, i) and missing cells take no part; a measure
/// without a defined value (no weight at all) is missing.
[[nodiscard]] std::array<double, 6> cluster_adequacy(const tsmat& proximities, const tivec& clusters, int k);

}  // namespace kovalt
