#pragma once

namespace kovalt {

void ShowCellwiseTransformations();
void ShowReverseValues();

}  // namespace kovalt
