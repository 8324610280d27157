#pragma once

namespace kovalt {

void ImportDLTextFile();
void ShowImportMultipleDL();

}  // namespace kovalt
