#pragma once

namespace kovalt {

void RunAnova();

}  // namespace kovalt
