#pragma once

namespace kovalt {

void ShowStructuralHoles();
/// The older dialog of the whole-network measures, which no menu shows.
void RunStructuralHolesClassic();
void ShowReinforcedStructuralHoles();

}  // namespace kovalt
