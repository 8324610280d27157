#include "shell/application.h"
#include "shell/commands.h"
#include "shell/main_form.h"

namespace kovalt {

void CloseMainWindow() { application().close(); }

void RepeatLastCommand() { application().main_form().Repeat1Click(); }

}  // namespace kovalt
