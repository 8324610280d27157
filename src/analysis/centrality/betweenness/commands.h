/*
 * Entry points of the betweenness procedures; those for node, edge and flow betweenness show their
 * dialogs.
 */
#pragma once

namespace kovalt {

void RunEdgeBetweenness();
void RunFlowBetweenness();
void RunHierarchicalBetweennessReduction();
void RunNodeBetweenness();
void ShowAttributeWeightedBetweenness();
void ShowContributionCentrality();
void ShowDistanceWeightedBetweenness();
void ShowProximalBetweenness();

}  // namespace kovalt
