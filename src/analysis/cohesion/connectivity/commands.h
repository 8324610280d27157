#pragma once

namespace kovalt {

void RunPointConnectivity();

}  // namespace kovalt
