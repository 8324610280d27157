#pragma once

namespace kovalt {

void ImportNegopy();

}  // namespace kovalt
