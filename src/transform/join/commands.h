#pragma once

namespace kovalt {

void RunJoinOld();

}  // namespace kovalt
