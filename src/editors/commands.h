#pragma once

namespace kovalt {

void ShowFilterRows();
void ShowMatrixBrowser();

}  // namespace kovalt
