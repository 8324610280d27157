#pragma once

namespace kovalt {

void ShowMatrixBrowser();

}  // namespace kovalt
