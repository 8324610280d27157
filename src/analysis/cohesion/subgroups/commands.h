/*
 * Entry points of the cohesive-subgroup commands, without arguments or results.
 */
#pragma once

namespace kovalt {

void RunCliques();
void ShowMarkovClustering();
void RunFGroups();
void RunFactions();
void RunKPlexes();
void RunNClans();
void RunNCliques();
void ShowGirvanNewman();

}  // namespace kovalt
