#pragma once

namespace kovalt {

void ShowEgonetChange();
void ShowEgonetUndirectedTriadChange();
void ShowTriadChangeWithAttributes();

}  // namespace kovalt
