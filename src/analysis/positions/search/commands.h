#pragma once

namespace kovalt {

void RunBinaryStructuralBlockmodel();
void RunValuedStructuralBlockmodel();
void RunTabuKClusters();

}  // namespace kovalt
