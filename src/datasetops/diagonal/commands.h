/*
 * Declares the calls that open the forms for matrix diagonals.
 */
#pragma once

namespace kovalt {

void ShowExtractDiagonalValues();
void ShowGetDiagonal();
void ShowSetDiagonal();

}  // namespace kovalt
