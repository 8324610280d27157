/*
 * Declares the functions that show the three matching forms.
 */
#pragma once

namespace kovalt {

void ShowMatchNetworksAttributes();
void ShowMatchOneModeDatasets();
void ShowMatchTwoModeDatasets();

}  // namespace kovalt
