#pragma once

namespace kovalt {

void ShowConsensusAnalysis();

}  // namespace kovalt
