#pragma once

#include "core/matrix.h"

namespace kovalt::bench {

// The data and the yardstick that the QAP jobs share.

inline constexpr int qap_nodes = 200;
inline constexpr int qap_permutations = 5000;

/// A complete valued network.
tsmat qap_network(unsigned seed);

/// The time of the shuffles and permuted multiply-adds alone.
double bare_qap_seconds(const tsmat& a, const tsmat& b);

}  // namespace kovalt::bench
