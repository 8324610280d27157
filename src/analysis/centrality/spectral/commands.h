/*
 * Declares the functions that start the spectral centrality commands, so callers need not see the
 * dialog classes.
 */
#pragma once

namespace kovalt {

void RunEigenvectorCentrality();
void RunInfluence();
void RunInformationCentrality();
void RunPrestige();
void ShowBonacichPower();
void ShowHubsAndAuthorities();
void ShowMultipleEigenvector();
void ShowPNCentrality();
void ShowPli2();
void ShowPoliticalIndependence();
void ShowProspectsAndLevers();

}  // namespace kovalt
