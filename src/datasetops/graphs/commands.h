#pragma once

namespace kovalt {

void ShowTransitivize();

}  // namespace kovalt
