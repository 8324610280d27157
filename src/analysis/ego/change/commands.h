#pragma once

namespace kovalt {

void ShowEgonetChange();
void ShowEgonetUndirectedTriadChange();

}  // namespace kovalt
