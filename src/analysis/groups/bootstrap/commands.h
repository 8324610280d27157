/*
 * Opens the two dialogs that test network densities by bootstrap.
 */
#pragma once

namespace kovalt {

void RunCompareDensitiesPaired();
void RunCompareDensityToValue();

}  // namespace kovalt
