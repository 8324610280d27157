#pragma once

namespace kovalt {

void RunMRQAPYPermutation();
void ShowQapCorrelation();

}  // namespace kovalt
