#pragma once

namespace kovalt {

void ShowCssBrokerage();
void RunBrokerageRoles();
/// The newer form of the brokerage roles, which no menu shows.
void ShowGouldFernandez();
void ShowHonestBrokerIndex();
void ShowHonestBrokerLongitudinal();

}  // namespace kovalt
