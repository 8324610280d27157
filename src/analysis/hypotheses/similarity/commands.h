/*
 * Entry points of the similarity command and the correlations across datasets.
 */
#pragma once

namespace kovalt {

void RunSimilarities();
void ShowCorrelateColumnsAcrossDatasets();
void ShowCorrelateMatricesAcrossDatasets();

}  // namespace kovalt
