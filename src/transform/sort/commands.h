#pragma once

namespace kovalt {

void RunSortDataset();

}  // namespace kovalt
