/*
 * Declares the argument-free commands for the triad analyses, apart from their forms.
 */
#pragma once

namespace kovalt {

void RunClusteringCoefficient();
void RunTransitivity();
void ShowDenVar();
void ShowNetworkTransitivity();
void ShowTransitivity();
void ShowTriadCensus();

}  // namespace kovalt
