/*
 * Entry points that open the forms for aggregating and combining datasets.
 */
#pragma once

namespace kovalt {

void ShowBetweenDatasetSummaries();
void ShowBooleanCombinations();
void ShowCss();
void ShowWithinDatasetAggregations();

}  // namespace kovalt
