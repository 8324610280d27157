/*
 * Declares two entry points without arguments; ShowMovingWindows opens the moving-windows form.
 */
#pragma once

namespace kovalt {

void ShowMovingWindows();
void ShowTieChangeMatrices();

}  // namespace kovalt
