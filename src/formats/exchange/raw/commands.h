#pragma once

namespace kovalt {

void ShowExportRawText();
void ShowImportRawMatrix();

}  // namespace kovalt
