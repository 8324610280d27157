#pragma once

namespace kovalt {

void ShowQapCorrelation();

}  // namespace kovalt
