/*
 * Declares the functions through which the menus open the path analyses.
 */
#pragma once

namespace kovalt {

void RunReachability();
void ShowGeodesicDistances();
void ShowKLocalBridges();
void ShowTwoModeCohesion();

}  // namespace kovalt
