#pragma once

namespace kovalt {

void RunAnovaDensityModels();

}  // namespace kovalt
