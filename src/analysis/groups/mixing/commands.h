#pragma once

namespace kovalt {

void RunEIIndex();

}  // namespace kovalt
