#pragma once

namespace kovalt {

void RunAllPathsCloseness();
void RunClosenessOld();
void RunDegreeCentralityOld();
void RunEdgeBetweenness();
void RunFlowBetweenness();
void RunGeodesicCloseness();
void RunGeodesicCount();
void RunGeodesicDistance();
void RunHierarchicalBetweennessReduction();
void RunMaximumFlow();
void RunMultipleCentralityOld();
void RunNodeBetweenness();
void RunReachCentrality();
void RunWalks();
void ShowAttributeWeightedBetweenness();
void ShowBetaReach();
void ShowClosenessMeasures();
void ShowContributionCentrality();
void ShowDegreeCentrality();
void ShowDistanceWeightedBetweenness();
void ShowFragmentationCentrality();
void ShowGeodesicCube();
void ShowInverseWeightedDegree();
void ShowMultipleCentrality();
void ShowProjectNetworkAnalysis();
void ShowProximalBetweenness();
void ShowTotalCentrality();
void ShowTracePaths();

}  // namespace kovalt
