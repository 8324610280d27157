#pragma once

namespace kovalt {

void RunSVD();
void RunCorrespondence();
void RunFactorAnalysis();

}  // namespace kovalt
