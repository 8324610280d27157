#pragma once

#include "editors/spreadsheet/commands.h"

namespace kovalt {

void ShowFilterRows();
void ShowMatrixBrowser();
void RunInteractiveConcor();

}  // namespace kovalt
