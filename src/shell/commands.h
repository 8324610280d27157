#pragma once

namespace kovalt {

// The shell's own commands.

void CloseMainWindow();
void RepeatLastCommand();

}  // namespace kovalt
