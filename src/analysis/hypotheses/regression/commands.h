#pragma once

namespace kovalt {

void RunMRQAPYPermutation();
void RunMRQAPFullPartialling();
void RunMRQAPSemiPartialling();
void RunMRQAPDoubleDekker();
void ShowLogisticQap();
/// No menu shows it.
void ShowNetworkTendencies();
void RunNodeRegression();
void ShowNodeLevelRegression();
/// No menu shows it.
void ShowNodeRegressionWithPermutations();

}  // namespace kovalt
