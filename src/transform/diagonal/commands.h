#pragma once

namespace kovalt {

void RunDiagonalOld();

}  // namespace kovalt
