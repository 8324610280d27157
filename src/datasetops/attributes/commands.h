#pragma once

namespace kovalt {

void ShowAttributeToMatrix();
void ShowMissingRows();

}  // namespace kovalt
