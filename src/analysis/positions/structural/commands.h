#pragma once

namespace kovalt {

void RunProfileEquivalence();

}  // namespace kovalt
