/*
 * Declares the functions that open the rearranging forms, one for each form.
 */
#pragma once

namespace kovalt {

void ShowMatrixToVector();
void ShowPermute();
void ShowSortAlphabetically();
void ShowSortMatrices();

}  // namespace kovalt
