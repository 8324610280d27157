#pragma once

namespace kovalt {

void ShowHeaderBrowser();
void ShowDescribeDataset();

}  // namespace kovalt
