#pragma once

namespace kovalt {

void ShowTransitivity();
void ShowTriadCensus();

}  // namespace kovalt
