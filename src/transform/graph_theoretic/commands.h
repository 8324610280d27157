/*
 * Declares the commands for bipartite, incidence and multigraph conversion.
 */
#pragma once

namespace kovalt {

void RunBipartiteConversion();
void RunIncidenceMatrixOld();
void RunMultigraph();

}  // namespace kovalt
