#pragma once

namespace kovalt {

void RunMoranGeary();

}  // namespace kovalt
