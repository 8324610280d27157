#pragma once

namespace kovalt {

void RunClusteringCoefficient();
void ShowNetworkTransitivity();
void ShowTransitivity();
void ShowTriadCensus();

}  // namespace kovalt
