/*
 * Declares the commands that open the individual change forms.
 */
#pragma once

namespace kovalt {

void ShowIndividualChangeTendencies();
void ShowIndividualChangeSimulator();

}  // namespace kovalt
