/*
 * Hands out two texts that the build supplies as macros.
 */
#include "platform/version.h"

namespace kovalt {

std::string_view FileVersionText() { return KOVALT_VERSION; }
std::string_view source_folder() { return KOVALT_SOURCE_FOLDER; }

}  // namespace kovalt
