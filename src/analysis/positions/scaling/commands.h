#pragma once

namespace kovalt {

void RunSVD();

}  // namespace kovalt
