#pragma once

namespace kovalt {

void RunCliques();
void ShowGirvanNewman();

}  // namespace kovalt
