#pragma once

namespace kovalt {

void RunMRQAPYPermutation();
void RunNodeRegression();
void ShowQapCorrelation();

}  // namespace kovalt
