/*
 * Declares the entry points of the matching commands, which take no arguments.
 */
#pragma once

namespace kovalt {

void ShowMatchMultipleDatasets();
void ShowMatchNetworkAndAttributes();
void ShowTimeStack();
void ShowGraphUnion();
void ShowIntersectionGraph();

}  // namespace kovalt
