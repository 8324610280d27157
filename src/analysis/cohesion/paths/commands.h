#pragma once

namespace kovalt {

void ShowGeodesicDistances();
void ShowKLocalBridges();

}  // namespace kovalt
