#pragma once

namespace kovalt {

void DrawDendrogram();
void DrawTreeDiagram();

}  // namespace kovalt
