#pragma once

namespace kovalt {

void ShowExtractSubgraph();

}  // namespace kovalt
