/*
 * Declares two commands that take no arguments and return nothing.
 */
#pragma once

namespace kovalt {

void RunCompareAggregateProximities();
void RunCompareOverlappingAggregateProximities();

}  // namespace kovalt
