#pragma once

#include <optional>

#include "core/matrix.h"
#include "numeric/linear/progress_lines.h"

namespace kovalt {

/// P A = L U.
template <class T>
struct LuFactors {
    /// L below the diagonal (its own diagonal is 1), U on and above it.
    DenseMatrix<T> lu;
    /// Step j exchanged rows j and indx[j].
    tivec indx;
    /// The determinant of P.
    int parity = 1;
    /// Whether a pivot fell below 1E-6 (float cells) or 1E-12 (double) of the largest magnitude in its row of A.
    bool singular = false;

    double determinant() const;
};

/// The compact LU decomposition, column by column, with scaled partial pivoting, on float or double cells; nothing if a
/// row is all zero. O(n^3).
template <class T>
std::optional<LuFactors<T>> LuDecompose(DenseMatrix<T> a);

/// Solves A X = B. O(n^2) for each column.
template <class T>
tdmat LuBackSubstitute(const LuFactors<T>& a, tdmat b);

/// Of factors that are not singular. O(n^3).
template <class T>
tsmat inverse_of(const LuFactors<T>& a);

/// The older commands' status codes.
enum class InversionStatus { inverted = 0, zero_row = 1, singular = 101 };

struct Inversion {
    /// Nothing if the matrix is singular. It has no labels.
    std::optional<tsmat> inverse;
    /// Also of a singular matrix, but not of one with a row of zeros.
    double determinant = 0;
    InversionStatus status = InversionStatus::zero_row;
};

/// Inverts through factors in single or in double precision. A row of zeros also shows the error box "LUD error".
[[nodiscard]] Inversion LuInvert(tsmat a, const ProgressLines& memo = no_progress_lines);
[[nodiscard]] Inversion LuInvertExtended(const tsmat& a, const ProgressLines& memo = no_progress_lines);
/// For a matrix that is itself computed: rounding its cells to single precision would hide that it is singular.
[[nodiscard]] Inversion LuInvertExtended(tdmat a, const ProgressLines& memo = no_progress_lines);

/// Inverts the leading n x n block in place, with full pivoting, and returns its determinant. It is meant for positive
/// definite matrices, such as correlations: any pivot that is not positive throws Error. O(n^3).
double GaussJordanInvert(tdmat& m, int n);

}  // namespace kovalt
