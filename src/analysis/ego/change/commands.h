#pragma once

namespace kovalt {

void ShowEgonetChange();

}  // namespace kovalt
