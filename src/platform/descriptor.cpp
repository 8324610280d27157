/*
 * Closes a descriptor at most once, forgetting its number first.
 */
#include "platform/descriptor.h"

#include <unistd.h>

namespace kovalt {

bool Descriptor::close() { return !is_open() || ::close(std::exchange(number_, -1)) == 0; }

}  // namespace kovalt
