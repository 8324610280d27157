#pragma once

#include "core/matrix.h"
#include "numeric/similarity/proximity.h"

namespace kovalt {

/// A start for the searches: groups 1..k around seeds that lie far apart. The first two are the farthest pair, each
/// further one is the node farthest from any one seed, and every other node joins the nearest seed. There are at least
/// two groups, and at most as many as nodes. A missing proximity is never taken as far or near; the matrix must be
/// square.
[[nodiscard]] tivec InitialPartitionFromSeeds(const tsmat& proximities, int k,
                                              Proximity kind = Proximity::dissimilarity);

}  // namespace kovalt
