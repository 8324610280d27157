#pragma once

namespace kovalt {

void RunCliques();
void ShowComponents();

}  // namespace kovalt
