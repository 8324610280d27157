#pragma once

namespace kovalt {

void RunRege();

}  // namespace kovalt
