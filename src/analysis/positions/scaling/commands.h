#pragma once

namespace kovalt {

void RunSVD();
void RunCorrespondence();
void RunFactorAnalysis();
void RunMetricMDS();

}  // namespace kovalt
