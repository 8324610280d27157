#pragma once

namespace kovalt {

void ShowImportVna();

}  // namespace kovalt
