#pragma once

#include <string_view>

namespace kovalt::bench {

/// The shortest time that a running suite takes to play the script. Throws if the script meets a message box.
double command_seconds(std::string_view script, int runs = 3);

}  // namespace kovalt::bench
