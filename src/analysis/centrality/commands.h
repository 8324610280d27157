#pragma once

namespace kovalt {

void ShowDegreeCentrality();

}  // namespace kovalt
