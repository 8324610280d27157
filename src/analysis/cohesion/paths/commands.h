#pragma once

namespace kovalt {

void ShowGeodesicDistances();

}  // namespace kovalt
