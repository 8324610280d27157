#pragma once

namespace kovalt {

void RunDensityByBlocks();

}  // namespace kovalt
