#pragma once

namespace kovalt {

void ShowEgotize();

}  // namespace kovalt
