#pragma once

namespace kovalt {

void RunBinaryStructuralBlockmodel();
void RunValuedStructuralBlockmodel();

}  // namespace kovalt
