#pragma once

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

/// Coordinates in 0..1 for drawing a network, with its row labels: the metric scaling of the distances along ties in
/// either direction. Above 100 nodes they are random, and for a matrix that is not square they are just
/// RandomStartConfiguration, from the generator given.
tsmat GraphStartConfiguration(const tsmat& network, int ndim, SystemGenerator& generator = system_generator);

}  // namespace kovalt
