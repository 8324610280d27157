/*
 * Declares entry points of commands, closeness and fragmentation among them, that take and return
 * nothing.
 */
#pragma once

namespace kovalt {

void RunAllPathsCloseness();
void RunClosenessOld();
void RunGeodesicCloseness();
void RunReachCentrality();
void ShowBetaReach();
void ShowClosenessMeasures();
void ShowFragmentationCentrality();
void ShowProjectNetworkAnalysis();

}  // namespace kovalt
