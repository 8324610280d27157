/*
 * Declares the functions by which the counting commands are started.
 */
#pragma once

namespace kovalt {

void ShowFrequencies();
void ShowClusterAdequacy();
void ShowCountCombinations();

}  // namespace kovalt
