#pragma once

#include "core/matrix_arithmetic.h"
#include "core/recode.h"

namespace kovalt {

// Products are summed in double precision and have no labels. Factors that do not fit throw Error "Not conformable".

/// How a product reads a missing cell: as the number 1E38, as 0 (on the diagonal too), or as 0 that makes every result
/// cell missing where one of its terms pairs a missing cell with one that is not 0 or is missing too.
enum class MissingCells { as_stored, as_zero, spread };

tsmat MatrixProduct(const tsmat& a, const tsmat& b, MissingCells missing_cells);

/// The product of the language's functions: A B summed in double precision, by the math pack where A is dense and by
/// A's non-zero cells (and B's, where B is sparse too) where it is sparse, so the two ways agree up to rounding.
/// Finding the missing cells costs a scan of each factor; spreading them, a Boolean product of their pattern. Throws
/// Error if the factors do not fit.
tsmat multiply(const tsmat& a, const tsmat& b, MissingCells missing_cells);
/// M^n for n >= 1 by repeated squaring, each product by `multiply`.
tsmat matrix_power(const tsmat& m, int n, MissingCells missing_cells);
/// A A'.
tsmat RowCrossProducts(const tsmat& a, MissingCells missing_cells = MissingCells::as_stored);
/// A' A.
tsmat ColumnCrossProducts(const tsmat& a, MissingCells missing_cells = MissingCells::as_stored);
/// X' diag(weights) X, summed and kept in double precision, with a weight for each row; no weights weigh each row 1.
/// O(nr nc^2).
tdmat weighted_cross_products(const tsmat& x, const tevec& weights = {});

/// 1 where a(i, k) and b(k, j) are both positive for some k.
tsmat BooleanProduct(const tsmat& a, const tsmat& b, MissingCells missing_cells = MissingCells::as_stored);
/// 1 where two rows are positive in the same column.
tsmat RowOverlapIndicator(const tsmat& a, MissingCells missing_cells = MissingCells::as_stored);
/// 1 where two columns are positive in the same row.
tsmat ColumnOverlapIndicator(const tsmat& a, MissingCells missing_cells = MissingCells::as_stored);

/// M v.
tevec MatrixVectorProduct(const tsmat& m, const tevec& v, MissingCells missing_cells = MissingCells::as_stored);
/// v' M, which is M' v.
tevec VectorMatrixProduct(const tevec& v, const tsmat& m);
double DotProduct(const tevec& a, const tevec& b, MissingCells missing_cells = MissingCells::as_stored);

void RaiseCellsToPower(tsmat& m, double exponent);
/// M := M M. The labels stay.
void SquareInPlace(tsmat& m);

}  // namespace kovalt
