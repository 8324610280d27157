#pragma once

#include "editors/spreadsheet/commands.h"
#include "editors/workbook_editor/commands.h"

namespace kovalt {

void ShowFilterRows();
void ShowMatrixBrowser();
void RunInteractiveConcor();

}  // namespace kovalt
