#pragma once

#include "core/matrix.h"

namespace kovalt {

// Sums of rows and columns, in double precision. Only a square matrix has a diagonal to exclude.

struct Marginals {
    tdvec rows;
    tdvec columns;
};

/// The sums of the cells that are not missing.
[[nodiscard]] Marginals getmarginals(const tmat& m, Diagonal diagonal = Diagonal::included);
[[nodiscard]] Marginals getmarginals(const tsmat& m, Diagonal diagonal = Diagonal::included);
double getrowsum(const tmat& m, int i, Diagonal diagonal = Diagonal::included);
/// Each cell times the weight of its column.
double getweightedrowsum(const tmat& m, int i, const tdvec& weights, Diagonal diagonal = Diagonal::included);

/// The sum of all cells of the line, a missing one adding 1E38.
double rowsum(const tmat& m, int i);
double colsum(const tmat& m, int j);

}  // namespace kovalt
