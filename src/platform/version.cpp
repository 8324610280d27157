#include "platform/version.h"

namespace kovalt {

std::string_view FileVersionText() { return KOVALT_VERSION; }

}  // namespace kovalt
