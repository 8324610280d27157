#pragma once

namespace kovalt {

void ShowMatchMultipleDatasets();

}  // namespace kovalt
