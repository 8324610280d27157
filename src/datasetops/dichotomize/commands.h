/*
 * Declares the calls that open the two forms for dichotomizing matrices.
 */
#pragma once

namespace kovalt {

void ShowDichotomize();
void ShowInteractiveDichotomization();

}  // namespace kovalt
