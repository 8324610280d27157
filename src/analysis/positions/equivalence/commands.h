#pragma once

namespace kovalt {

void RunProfileEquivalence();
void RunRege();
void RunSimilaritiesDistances();
void RunDissimilarities();

}  // namespace kovalt
