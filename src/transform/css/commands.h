/*
 * Entry points that each open one dialog for pooling networks or converting lists to ranks.
 */
#pragma once

namespace kovalt {

void RunCssAggregationOld();
void RunPoolNetworks();
void RunListsToRanks();

}  // namespace kovalt
