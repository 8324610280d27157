#pragma once

namespace kovalt {

void ShowFrequencies();
void ShowClusterAdequacy();

}  // namespace kovalt
