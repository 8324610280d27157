#pragma once

namespace kovalt {

void RunSVD();
void RunCorrespondence();

}  // namespace kovalt
