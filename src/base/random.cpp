#include "base/random.h"

#include "platform/clock.h"

namespace kovalt {

void SystemRandomize() { RandSeed = clock_seed(); }

}  // namespace kovalt
