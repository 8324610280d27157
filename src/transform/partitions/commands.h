/*
 * Declares the functions that open the two partition forms.
 */
#pragma once

namespace kovalt {

void ShowSubgraphsFromPartition();
void RunPartitionToSets();

}  // namespace kovalt
