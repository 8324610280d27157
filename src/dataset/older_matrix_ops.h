#pragma once

#include <optional>

#include "base/shell_sort.h"
#include "core/recode.h"
#include "dataset/older_matrix.h"

// The operations in which the older analyses differ from those of core/, which serve them for everything else. Those
// that take an OlderMatrix are overloads: the type of the matrix decides which generation's rule applies.

namespace kovalt {

/// Every cell is exactly 0 or 1, or missing. Only a square matrix has a diagonal to exclude.
bool checkbinary(const tmat& m, Diagonal diagonal);

struct BinarySymmetric {
    bool binary;
    /// Square, with mirrored cells within 1E-7.
    bool symmetric;
};

BinarySymmetric checkbinsym(const tmat& m, Diagonal diagonal);

/// Positive cells become 1 and negative ones 0; missing ones stay. True if nothing changed. The cells (i, i) are a
/// diagonal in any shape, here and in findlargest.
template <class T>
bool binarize(DenseMatrix<T>& m, Diagonal diagonal);

struct CellPosition {
    int row;
    int column;
};

/// The first of the largest cells that are not missing.
std::optional<CellPosition> findlargest(const tmat& m, Diagonal diagonal);

/// The first column after `alter` to which ego has a tie; 0 if there is none.
int nextalter(const tmat& m, int ego, int alter);

/// By union, intersection or average; a pair with a missing cell becomes missing. Returns the share of the other
/// pairs that were already equal, missing if there are none. Throws Error unless the matrix is square.
///
/// A simatrix also takes sy_none, which only measures, and gives up at the first unequal pair with a share below 1.
template <class T>
double symmetrize(OlderMatrix<T>& m, symtype method);

/// Orders the row selection by column j. The cells stay, and printing and saving follow the selection.
void sortrows(tmat& m, int j, Order order);

/// The cells only: labels and selections stay. Throws Error unless the matrix is square.
template <class T>
void transposesquare(DenseMatrix<T>& m);
/// Also marks the title.
void transpose(smatrix& m);

// These are each a MatrixProduct, in which a missing cell is multiplied like any other number.

/// Throws the Refusal "ERROR: Matrices not conformable.".
template <std::floating_point T>
[[nodiscard]] OlderMatrix<T> product(const OlderMatrix<T>& a, const OlderMatrix<T>& b);
template <std::floating_point T>
[[nodiscard]] DenseMatrix<T> xtx(const DenseMatrix<T>& x);
template <std::floating_point T>
[[nodiscard]] DenseMatrix<T> xxt(const DenseMatrix<T>& x);

}  // namespace kovalt
