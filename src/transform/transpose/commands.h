#pragma once

namespace kovalt {

void RunTranspose();

}  // namespace kovalt
