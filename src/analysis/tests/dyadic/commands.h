#pragma once

namespace kovalt {

void ShowQapCorrelation();
void RunQAPCorrelationOld();

}  // namespace kovalt
