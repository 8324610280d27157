#pragma once

namespace kovalt {

void ShowEgonetDensity();

}  // namespace kovalt
