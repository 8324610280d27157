#pragma once

namespace kovalt {

void RunUnpackOld();
void RunSplitDataset();

}  // namespace kovalt
