#pragma once

#include "algebra/call.h"

namespace kovalt::algebra {

/// dist1 X GRAPHS, or dist1 RANDOM N TIES GRAPHS: the average distance of a network against random graphs with as
/// many nodes and ties, with the spectrum and degree spread of every connected one in "distances".
void RandomDistancesCommand(Call& call);

}  // namespace kovalt::algebra
