#pragma once

namespace kovalt {

void ShowBalanceCounter();

}  // namespace kovalt
