#pragma once

#include "core/matrix.h"
#include "graph/score_scaling.h"

namespace kovalt {

struct InverseWeightedDegrees {
    /// The ties sent, each over its receiver's in-degree; and those received, each over its sender's out-degree.
    tdvec out, in;
};

/// Of a square network, without its diagonal and its missing cells. Normalized: times the largest tie, over n - 1.
[[nodiscard]] InverseWeightedDegrees inverse_weighted_degrees(const tsmat& network, Scaling scaling);

}  // namespace kovalt
