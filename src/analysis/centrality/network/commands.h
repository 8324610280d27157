/*
 * Declares the functions that start the network-level commands, the cohesion form among them.
 */
#pragma once

namespace kovalt {

void RunFindBestDegreeGroup();
void ShowCohesionMeasures();
void ShowDegreeGroupTest();
void ShowGroupCentrality();
void ShowKrackhardtGtd();
void ShowReciprocity();
void ShowSimmelianTies();
void ShowTwoModeCentrality();

}  // namespace kovalt
