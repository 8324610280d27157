#pragma once

namespace kovalt {

void ShowPermute();

}  // namespace kovalt
