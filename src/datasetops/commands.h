#pragma once

namespace kovalt {

void ShowDichotomize();
void ShowJoinColumns();
void ShowJoinMatrices();
void ShowJoinRows();

}  // namespace kovalt
