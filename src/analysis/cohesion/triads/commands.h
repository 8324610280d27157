#pragma once

namespace kovalt {

void RunClusteringCoefficient();
void ShowTransitivity();
void ShowTriadCensus();

}  // namespace kovalt
