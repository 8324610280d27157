#pragma once

namespace kovalt {

void RunComponents();
void RunKCores();
void ShowComponents();
void ShowValuedComponents();

}  // namespace kovalt
