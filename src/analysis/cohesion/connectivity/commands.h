#pragma once

namespace kovalt {

void RunLambdaSets();
void RunPointConnectivity();

}  // namespace kovalt
