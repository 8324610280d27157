/*
 * Declares the entry points of the composition analyses, so that callers need no form class.
 */
#pragma once

namespace kovalt {

void ShowEgonetStrength();
void ShowEgonetComposition();
void ShowEgonetHomophily();
void ShowEgonetConcentration();

}  // namespace kovalt
