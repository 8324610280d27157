#pragma once

namespace kovalt {

void ShowOverallDensity();

}  // namespace kovalt
