#pragma once

namespace kovalt {

void RunComponents();
void RunKCores();
void ShowComponents();

}  // namespace kovalt
