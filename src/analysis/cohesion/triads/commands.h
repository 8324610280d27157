#pragma once

namespace kovalt {

void ShowTriadCensus();

}  // namespace kovalt
