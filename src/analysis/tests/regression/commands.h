#pragma once

namespace kovalt {

void RunMRQAPYPermutation();
void RunMRQAPFullPartialling();
void RunMRQAPSemiPartialling();
void RunMRQAPDoubleDekker();
void ShowLogisticQap();
void RunNodeRegression();

}  // namespace kovalt
