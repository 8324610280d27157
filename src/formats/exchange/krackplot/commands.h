#pragma once

namespace kovalt {

void ExportKrackplot();
void ImportKrackplot();

}  // namespace kovalt
