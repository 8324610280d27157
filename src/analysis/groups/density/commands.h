#pragma once

namespace kovalt {

void ShowOverallDensity();
void ShowDensityByGroups();

}  // namespace kovalt
