#pragma once

namespace kovalt {

void ExportMage();

}  // namespace kovalt
