#pragma once

namespace kovalt {

void RunTTest();

}  // namespace kovalt
