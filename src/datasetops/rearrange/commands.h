#pragma once

namespace kovalt {

void ShowMatrixToVector();
void ShowPermute();

}  // namespace kovalt
