#pragma once

namespace kovalt {

void ShowDissimilarities();
void RunCreateNodeSets();

}  // namespace kovalt
