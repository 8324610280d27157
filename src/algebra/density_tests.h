#pragma once

#include "algebra/call.h"

// Bootstrap tests of density that resample nodes with the shared subtractive generator, which they do not reseed.

namespace kovalt::algebra {

/// density1 X [value [samples]]: the density of one network against a value.
void DensityOneSample(Call& call);
/// density2 X Y [samples]: the densities of two networks on the same nodes, paired.
void DensityPaired(Call& call);

}  // namespace kovalt::algebra
