#pragma once

namespace kovalt {

void ShowFrequencies();

}  // namespace kovalt
