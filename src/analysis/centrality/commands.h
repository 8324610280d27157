#pragma once

namespace kovalt {

void RunAllPathsCloseness();
void RunClosenessOld();
void RunDegreeCentralityOld();
void RunEdgeBetweenness();
void RunEigenvectorCentrality();
void RunFindBestDegreeGroup();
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
void ShowCohesionMeasures();
void ShowContributionCentrality();
void ShowDegreeCentrality();
void ShowDegreeGroupTest();
void ShowDistanceWeightedBetweenness();
void ShowFragmentationCentrality();
void ShowGeodesicCube();
void ShowGroupCentrality();
void ShowHubsAndAuthorities();
void ShowInverseWeightedDegree();
void ShowKrackhardtGtd();
void ShowMultipleCentrality();
void ShowMultipleEigenvector();
void ShowPli2();
void ShowPNCentrality();
void ShowPoliticalIndependence();
void ShowProjectNetworkAnalysis();
void ShowProspectsAndLevers();
void ShowProximalBetweenness();
void ShowReciprocity();
void ShowSimmelianTies();
void ShowTotalCentrality();
void ShowTracePaths();
void ShowTwoModeCentrality();

}  // namespace kovalt
