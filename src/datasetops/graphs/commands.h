/*
 * Declares the commands on graphs, each without arguments or result.
 */
#pragma once

namespace kovalt {

void ShowFixedMarginals();
void ShowIncidenceMatrix();
void ShowLineGraph();
void ShowMultiplexCoder();
void ShowStarGraph();
void ShowTransitivize();

}  // namespace kovalt
