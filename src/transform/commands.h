#pragma once

#include <string>

namespace kovalt {

/// Displays all of a dataset without asking.
void RunDisplayDataset(const std::string& name);
void RunExtractSubmatrix();
void RunSymmetrize();
void RunTranspose();
void ShowDisplayDataset();

}  // namespace kovalt
