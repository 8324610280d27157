#pragma once

namespace kovalt {

void ShowEgonetStrength();
void ShowEgonetComposition();

}  // namespace kovalt
