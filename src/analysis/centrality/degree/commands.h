/*
 * Declares the entry points that open the three degree centrality dialogs.
 */
#pragma once

namespace kovalt {

void RunDegreeCentralityOld();
void ShowDegreeCentrality();
void ShowInverseWeightedDegree();

}  // namespace kovalt
