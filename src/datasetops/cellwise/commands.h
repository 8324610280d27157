/*
 * Declares the calls that open the forms for cell-by-cell matrix operations.
 */
#pragma once

namespace kovalt {

void ShowCellwiseTransformations();
void ShowInteractionTerm();
void ShowReverseValues();

}  // namespace kovalt
