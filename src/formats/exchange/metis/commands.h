#pragma once

namespace kovalt {

void ExportMetis();

}  // namespace kovalt
