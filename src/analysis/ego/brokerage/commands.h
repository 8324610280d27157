#pragma once

namespace kovalt {

void ShowCssBrokerage();
void ShowHonestBrokerIndex();
void ShowHonestBrokerLongitudinal();

}  // namespace kovalt
