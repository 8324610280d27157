/*
 * Declares the commands that open the clustering and dendrogram dialogs.
 */
#pragma once

namespace kovalt {

void DrawDendrogram();
void DrawTreeDiagram();
void RunHierarchicalClustering();
void ReviewDendrogramPicture();

}  // namespace kovalt
