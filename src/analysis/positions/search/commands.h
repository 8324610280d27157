/*
 * Declares the parameterless entry points of the search commands, so that a caller can start one
 * without a dialog class.
 */
#pragma once

namespace kovalt {

void RunBinaryStructuralBlockmodel();
void RunValuedStructuralBlockmodel();
void RunTabuKClusters();
void RunRegularTabuBlockmodel();
void RunTrophicRegularBlockmodel();
void RunAutomorphicTabuBlockmodel();
void RunSimpleCorePeriphery();
void RunTwoModeCategoricalCorePeriphery();
void RunTwoModeFactions();
void RunContinuousTrophicLevel();

}  // namespace kovalt
