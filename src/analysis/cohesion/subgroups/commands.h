#pragma once

namespace kovalt {

void RunCliques();
void RunFGroups();
void ShowGirvanNewman();

}  // namespace kovalt
