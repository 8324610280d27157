#pragma once

namespace kovalt {

void ShowQapCorrelation();
void RunQAPCorrelationOld();
void ShowRelationalCrossTabs();

}  // namespace kovalt
