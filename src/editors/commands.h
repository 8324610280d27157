#pragma once

namespace kovalt {

void ShowFilterRows();
void ShowMatrixBrowser();
void RunInteractiveConcor();

}  // namespace kovalt
