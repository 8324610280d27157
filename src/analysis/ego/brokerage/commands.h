#pragma once

namespace kovalt {

void ShowCssBrokerage();

}  // namespace kovalt
