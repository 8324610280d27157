#pragma once

namespace kovalt {

void RunSemigroup();

}  // namespace kovalt
