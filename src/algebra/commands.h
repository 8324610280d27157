#pragma once

#include <string>

namespace kovalt {

/// Runs a batch file. What its lines show waits in the command window's transcript.
void RunCommandFile(const std::string& name);
void ShowCommandWindow();

}  // namespace kovalt
