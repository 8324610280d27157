#include "base/random.h"

#include "platform/clock.h"

namespace kovalt {

void SystemGenerator::randomize() { state_ = clock_seed(); }

}  // namespace kovalt
