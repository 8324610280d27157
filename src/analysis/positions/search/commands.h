#pragma once

namespace kovalt {

void RunBinaryStructuralBlockmodel();
void RunValuedStructuralBlockmodel();
void RunTabuKClusters();
void RunRegularTabuBlockmodel();
void RunTrophicRegularBlockmodel();
void RunAutomorphicTabuBlockmodel();

}  // namespace kovalt
