#pragma once

namespace kovalt {

void RunAllPathsCloseness();
void RunClosenessOld();
void RunDegreeCentralityOld();
void RunEdgeBetweenness();
void RunEigenvectorCentrality();
void RunFlowBetweenness();
void RunGeodesicCloseness();
void RunGeodesicCount();
void RunGeodesicDistance();
void RunHierarchicalBetweennessReduction();
void RunInfluence();
void RunInformationCentrality();
void RunMaximumFlow();
void RunMultipleCentralityOld();
void RunNodeBetweenness();
void RunPrestige();
void RunReachCentrality();
void RunWalks();
void ShowAttributeWeightedBetweenness();
void ShowBetaReach();
void ShowBonacichPower();
void ShowClosenessMeasures();
void ShowContributionCentrality();
void ShowDegreeCentrality();
void ShowDistanceWeightedBetweenness();
void ShowFragmentationCentrality();
void ShowGeodesicCube();
void ShowHubsAndAuthorities();
void ShowInverseWeightedDegree();
void ShowMultipleCentrality();
void ShowMultipleEigenvector();
void ShowPli2();
void ShowPNCentrality();
void ShowPoliticalIndependence();
void ShowProjectNetworkAnalysis();
void ShowProspectsAndLevers();
void ShowProximalBetweenness();
void ShowTotalCentrality();
void ShowTracePaths();

}  // namespace kovalt
