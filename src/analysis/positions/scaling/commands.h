/*
 * Declares the parameterless functions through which the scaling commands are started.
 */
#pragma once

namespace kovalt {

void RunSVD();
void RunCorrespondence();
void RunFactorAnalysis();
void RunMetricMDS();
void RunNonMetricMDS();
void ShowAsymmetricEigenDecomposition();
void ShowPropertyFitting();

}  // namespace kovalt
