#pragma once

#include <string>

namespace kovalt {

/// Displays all of a dataset without asking.
void RunDisplayDataset(const std::string& name);
void ShowDisplayDataset();

}  // namespace kovalt
