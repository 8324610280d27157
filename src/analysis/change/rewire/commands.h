#pragma once

namespace kovalt {

void ShowRewire();

}  // namespace kovalt
