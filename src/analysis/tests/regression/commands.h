#pragma once

namespace kovalt {

void RunMRQAPYPermutation();
void RunNodeRegression();

}  // namespace kovalt
