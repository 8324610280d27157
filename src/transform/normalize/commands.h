#pragma once

namespace kovalt {

void RunNormalize();
void RunCollapse();

}  // namespace kovalt
