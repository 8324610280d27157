#pragma once

// Forms of analyses that are not carried out yet. No menu shows them.

namespace kovalt {

void ShowActorChangePropensity();
void ShowNetworkAutocorrelation();
void ShowPastWindowProject();
void ShowTwoAttributeContingency();

}  // namespace kovalt
