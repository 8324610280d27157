#pragma once

namespace kovalt {

void RunCliques();

}  // namespace kovalt
