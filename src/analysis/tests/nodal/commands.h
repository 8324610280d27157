#pragma once

namespace kovalt {

void RunNodeRegression();

}  // namespace kovalt
