/*
 * Declares four commands for dyadic analyses, each without arguments or result.
 */
#pragma once

namespace kovalt {

void ShowQapCorrelation();
void RunQAPCorrelationOld();
void ShowRelationalCrossTabs();
void RunP1();

}  // namespace kovalt
