/*
 * Declares path commands, so that callers need no dialog types.
 */
#pragma once

namespace kovalt {

void RunGeodesicCount();
void RunGeodesicDistance();
void RunMaximumFlow();
void RunWalks();
void ShowGeodesicCube();
void ShowTracePaths();

}  // namespace kovalt
