#pragma once

namespace kovalt {

void RunProfileEquivalence();
void RunRege();

}  // namespace kovalt
