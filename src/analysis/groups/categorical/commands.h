#pragma once

namespace kovalt {

void RunAnovaDensityModels();
void RunJoinCount();

}  // namespace kovalt
