#pragma once

namespace kovalt {

void ShowBetweenDatasetSummaries();
void ShowBooleanCombinations();
void ShowWithinDatasetAggregations();

}  // namespace kovalt
