#pragma once

namespace kovalt {

void ShowComponents();

}  // namespace kovalt
