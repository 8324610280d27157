#pragma once

namespace kovalt {

void RunExtractSubmatrix();

}  // namespace kovalt
