#pragma once

namespace kovalt {

void RunEdgeBetweenness();
void RunFlowBetweenness();
void RunGeodesicCount();
void RunGeodesicDistance();
void RunHierarchicalBetweennessReduction();
void RunMaximumFlow();
void RunNodeBetweenness();
void RunWalks();
void ShowAttributeWeightedBetweenness();
void ShowContributionCentrality();
void ShowDegreeCentrality();
void ShowDistanceWeightedBetweenness();
void ShowGeodesicCube();
void ShowProximalBetweenness();
void ShowTracePaths();

}  // namespace kovalt
