/*
 * Declares the argument-free entry points of this folder's analyses; none returns a result to its
 * caller.
 */
#pragma once

namespace kovalt {

void RunProfileEquivalence();
void RunRege();
void RunSimilaritiesDistances();
void RunDissimilarities();
void RunConcor();
void RunCatRege();
void RunExCatRege();
void RunAllAutomorphisms();
void RunGeodesicEquivalence();
void RunMaxSimEquivalence();
void RunCatij();

}  // namespace kovalt
