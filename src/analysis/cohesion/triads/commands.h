#pragma once

namespace kovalt {

void RunClusteringCoefficient();
void ShowDenVar();
void ShowNetworkTransitivity();
void ShowTransitivity();
void ShowTriadCensus();

}  // namespace kovalt
