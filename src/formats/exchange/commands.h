#pragma once

namespace kovalt {

void LaunchMage();
void LaunchPajek();

}  // namespace kovalt
