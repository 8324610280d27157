#pragma once

namespace kovalt {

void RunMRQAPYPermutation();
void RunMRQAPFullPartialling();
void RunMRQAPSemiPartialling();
void RunNodeRegression();

}  // namespace kovalt
