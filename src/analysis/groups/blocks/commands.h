#pragma once

namespace kovalt {

void RunBlockDensities();

}  // namespace kovalt
