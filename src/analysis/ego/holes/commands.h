#pragma once

namespace kovalt {

void ShowStructuralHoles();

}  // namespace kovalt
