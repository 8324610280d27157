/*
 * Brings the four editors' command headers together and declares three more commands beside them.
 */
#pragma once

#include "editors/dl_editor/commands.h"
#include "editors/grid_editor/commands.h"
#include "editors/spreadsheet/commands.h"
#include "editors/workbook_editor/commands.h"

namespace kovalt {

void ShowFilterRows();
void ShowMatrixBrowser();
void RunInteractiveConcor();

}  // namespace kovalt
