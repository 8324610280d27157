#pragma once

#include "base/statistics.h"
#include "core/matrix.h"

namespace kovalt {

// Statistics of the cells that are not missing. Only a square matrix has a diagonal to exclude.

tstatsrec getstats(const tmat& m, Diagonal diagonal = Diagonal::included);
tstatsrec getrowstats(const tmat& m, int i, Diagonal diagonal = Diagonal::included);
tstatsrec getcolstats(const tmat& m, int j, Diagonal diagonal = Diagonal::included);
/// Those of every column, in one pass along the rows.
tvec<tstatsrec> getcolstats(const tmat& m, Diagonal diagonal);

// The same statistics in a pass that takes each line's zeros in at once, for large sparse matrices: a test per cell and
// a step per other value. They agree with those above exactly but for the mean and the sums of squares about it, which
// agree up to rounding.

tstatsrec getstats_sparse(const tmat& m, Diagonal diagonal = Diagonal::included);
/// Those of every row, or of every column, in one pass along the rows.
tvec<tstatsrec> getrowstats_sparse(const tmat& m, Diagonal diagonal);
tvec<tstatsrec> getcolstats_sparse(const tmat& m, Diagonal diagonal);

/// The product-moment correlation over all columns; missing if it has no value.
double correlaterows(const tmat& m, int i, int j);

/// Without any cell, min is the largest double and max the lowest.
struct ValueRange {
    double min = std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::lowest();

    bool isempty() const { return min > max; }
};

/// `lower` means the cells below the diagonal, if the matrix is square.
enum class Half { both, lower };

ValueRange getminmax(const tmat& m, Diagonal diagonal = Diagonal::included, Half half = Half::both);

/// The field width that holds every cell with that many decimals, and the number in a heading.
int getminwidth(const tmat& m, int decimals, int heading_number, Diagonal diagonal = Diagonal::included);

// For these two the cells (i, i) are a diagonal in any shape. Missing and excluded cells stay as they are.

template <std::floating_point T>
void meancenter(DenseMatrix<T>& m, Diagonal diagonal = Diagonal::included);
/// To mean 0 and a population standard deviation of 1; a constant matrix stays as it is.
template <std::floating_point T>
void standardize(DenseMatrix<T>& m, Diagonal diagonal = Diagonal::included);

}  // namespace kovalt
