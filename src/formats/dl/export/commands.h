#pragma once

namespace kovalt {

void ExportDL();
void ExportRawOld();

}  // namespace kovalt
