#pragma once

namespace kovalt {

void ShowJoinColumns();
void ShowJoinMatrices();
void ShowJoinRows();

}  // namespace kovalt
