#pragma once

namespace kovalt {

void RunReachability();
void ShowGeodesicDistances();
void ShowKLocalBridges();

}  // namespace kovalt
