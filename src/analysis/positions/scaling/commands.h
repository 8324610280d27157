#pragma once

namespace kovalt {

void ShowAsymmetricEigenDecomposition();

}  // namespace kovalt
