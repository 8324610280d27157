#pragma once

namespace kovalt {

void RunInteractiveConcor();

}  // namespace kovalt
