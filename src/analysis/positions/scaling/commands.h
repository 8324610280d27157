#pragma once

namespace kovalt {

void ShowAsymmetricEigenDecomposition();
void ShowPropertyFitting();

}  // namespace kovalt
