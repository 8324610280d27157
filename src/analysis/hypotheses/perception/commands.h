#pragma once

namespace kovalt {

void ShowCognitiveAttributeStructures();

}  // namespace kovalt
