#pragma once

namespace kovalt {

void ShowFixedMarginals();
void ShowStarGraph();
void ShowTransitivize();

}  // namespace kovalt
