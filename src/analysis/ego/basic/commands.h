#pragma once

namespace kovalt {

void RunEgonetBasicMeasures();

}  // namespace kovalt
