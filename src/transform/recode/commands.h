#pragma once

namespace kovalt {

void ShowRecode();
void ShowDoubleValues();

}  // namespace kovalt
