#pragma once

namespace kovalt {

void ShowBetweenDatasetSummaries();
void ShowWithinDatasetAggregations();

}  // namespace kovalt
