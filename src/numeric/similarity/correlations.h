#pragma once

#include <string_view>

#include "core/matrix.h"

namespace kovalt {

// Product-moment correlations over the pairs in which both values are present; missing where there is none.

/// Of corresponding cells. Only a square matrix has a diagonal to exclude. Throws Error if the sizes differ.
double CorrelateCells(const tsmat& a, const tsmat& b, Diagonal diagonal);

/// Of the first matrices of two datasets; also missing if one cannot be loaded or their sizes differ.
double CorrelateDatasetFiles(std::string_view name1, std::string_view name2, Diagonal diagonal);

/// Among the selected columns, in the selection's order and under their labels, with 1 on the diagonal.
tsmat ColumnCorrelationMatrix(const tsmat& cases, const tdsl& columns = {});

}  // namespace kovalt
