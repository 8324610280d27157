#pragma once

namespace kovalt {

void RunEIIndex();
void ShowHomophily();

}  // namespace kovalt
