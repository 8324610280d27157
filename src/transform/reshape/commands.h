#pragma once

namespace kovalt {

void RunReshape();

}  // namespace kovalt
