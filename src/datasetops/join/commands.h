/*
 * Declares the functions that show the three join forms and the unpack form.
 */
#pragma once

namespace kovalt {

void ShowJoinColumns();
void ShowJoinMatrices();
void ShowJoinRows();
void ShowUnpack();

}  // namespace kovalt
