#pragma once

namespace kovalt {

void RunSymmetrize();

}  // namespace kovalt
