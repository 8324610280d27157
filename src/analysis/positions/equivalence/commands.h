#pragma once

namespace kovalt {

void RunProfileEquivalence();
void RunRege();
void RunConcor();
void RunCatRege();
void RunExCatRege();
void RunAllAutomorphisms();

}  // namespace kovalt
