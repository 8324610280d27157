#pragma once

namespace kovalt {

void ShowBurtRange();

}  // namespace kovalt
