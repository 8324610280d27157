#pragma once

namespace kovalt {

void DrawDendrogram();
void DrawTreeDiagram();
void RunProfileEquivalence();
void RunRege();

}  // namespace kovalt
