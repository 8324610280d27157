#pragma once

namespace kovalt {

void ShowTrajectories();
/// No menu shows this form yet.
void ShowNewTieAnalysis();

}  // namespace kovalt
