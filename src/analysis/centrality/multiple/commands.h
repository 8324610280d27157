/*
 * Declares the functions that open the multiple and total centrality dialogs.
 */
#pragma once

namespace kovalt {

void RunMultipleCentralityOld();
void ShowMultipleCentrality();
void ShowTotalCentrality();

}  // namespace kovalt
