/*
 * Declares the commands, without arguments or results, that start the region analyses.
 */
#pragma once

namespace kovalt {

void RunBiComponents();
void RunComponents();
void RunContinuousCoreness();
void RunKCores();
void ShowMultipleCorePeriphery();
void ShowComponents();
void ShowValuedComponents();

}  // namespace kovalt
