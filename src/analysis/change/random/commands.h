/*
 * Declares the argument-free entry points of the random graph commands.
 */
#pragma once

namespace kovalt {

void RunBernoulliRandomGraphs();
void RunSociometricRandomGraphs();
void RunMultinomialRandomGraphs();
void ShowErdosRenyiRandomGraphs();

}  // namespace kovalt
