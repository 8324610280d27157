#pragma once

namespace kovalt {

void RunBinaryStructuralBlockmodel();
void RunValuedStructuralBlockmodel();
void RunTabuKClusters();
void RunRegularTabuBlockmodel();

}  // namespace kovalt
