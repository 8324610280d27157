#pragma once

namespace kovalt {

void RunKCores();
void ShowComponents();

}  // namespace kovalt
