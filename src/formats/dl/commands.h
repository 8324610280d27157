/*
 * Declares two import commands and passes on the export commands.
 */
#pragma once

#include "formats/dl/export/commands.h"

namespace kovalt {

void ImportDLTextFile();
void ShowImportMultipleDL();

}  // namespace kovalt
