/*
 * Declares the functions that open the three pruning forms.
 */
#pragma once

namespace kovalt {

void ShowRemoveIsolates();
void ShowExtractMainComponent();
void ShowRemovePendants();

}  // namespace kovalt
