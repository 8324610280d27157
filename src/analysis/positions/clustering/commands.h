#pragma once

namespace kovalt {

void DrawDendrogram();
void DrawTreeDiagram();
void RunHierarchicalClustering();

}  // namespace kovalt
