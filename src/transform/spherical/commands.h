#pragma once

namespace kovalt {

void ShowSphericalDistances();

}  // namespace kovalt
