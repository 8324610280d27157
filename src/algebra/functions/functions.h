#pragma once

#include "algebra/call.h"

// The functions of the language, by the file that holds them. Their names and order are in function_table.cpp.

namespace kovalt::algebra {

// average_dialog.cpp

/// AVERAGE(...): within one dataset or across several, asking where the first argument could mean either.
void AlgAverage(Call& call);

// cellwise.cpp. F(A B ...) folds datasets of one shape from the left; a pair with a missing cell gives a missing one.

void AlgAdd(Call& call);
void AlgAverageAcross(Call& call);
void AlgDivide(Call& call);
void AlgEqual(Call& call);
void AlgGreater(Call& call);
void AlgGreaterOrEqual(Call& call);
void AlgLess(Call& call);
void AlgLessOrEqual(Call& call);
void AlgMaximum(Call& call);
void AlgMinimum(Call& call);
void AlgMultiply(Call& call);
void AlgSquaredDifference(Call& call);
void AlgSubtract(Call& call);
/// SRI(X W): x(i, j) / (w(i, i) + w(j, j) - w(i, j)).
void AlgSri(Call& call);

// elementwise.cpp. F(X [c]) is f(x + c); missing cells stay, and a cell outside the domain becomes missing.

void AlgAbsolute(Call& call);
void AlgArctangent(Call& call);
void AlgCommonLog(Call& call);
void AlgCosine(Call& call);
void AlgExponential(Call& call);
void AlgNaturalLog(Call& call);
void AlgNegate(Call& call);
void AlgReciprocal(Call& call);
void AlgRound(Call& call);
void AlgSine(Call& call);
void AlgSquare(Call& call);
void AlgSquareRoot(Call& call);
void AlgTruncate(Call& call);
/// DIVC(X c)
void AlgDivideByConstant(Call& call);
/// LIN(X [a [b]]): a x + b.
void AlgLinear(Call& call);
/// REPNA(A B): the first matrix of A, with B's cells where its own are missing.
void AlgReplaceMissing(Call& call);

// extraction.cpp

/// COP(X), byte for byte.
void AlgCopy(Call& call);
/// Y = X: a word that is no function copies the dataset of that name.
void AlgDatasetName(Call& call);
/// COL(X ...), LEV(X ...) and ROW(X ...) take numbers and labels, in any order and with repeats.
void AlgExtractColumns(Call& call);
void AlgExtractLevels(Call& call);
void AlgExtractRows(Call& call);
/// INTERSEC(A B ...): the first matrix of each, on the nodes that all have.
void AlgIntersect(Call& call);
/// SORTR(X column [A|D])
void AlgSortRows(Call& call);
/// TRA(X [dimension dimension [dimension]])
void AlgTranspose(Call& call);

}  // namespace kovalt::algebra
