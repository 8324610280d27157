#pragma once

namespace kovalt {

void ShowDichotomize();

}  // namespace kovalt
