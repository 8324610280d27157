#pragma once

namespace kovalt {

void RunProfileEquivalence();
void RunRege();
void RunConcor();

}  // namespace kovalt
