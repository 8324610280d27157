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

// aggregation.cpp

/// AGGBY(X P [SUM|AVG|MIN|MAX|DIAG]): blocks of a square network by the groups of a partition.
void AlgAggregateBy(Call& call);
/// TRANSITION(S): counts of each state followed by each, the states numbered 1..d.
void AlgTransitions(Call& call);

// cell_transforms.cpp

/// RECO(X value [new]): cells within 0.0001 of the value become the new one, by default missing.
void AlgRecode(Call& call);
/// LAP(X): D - A, missing cells left out of the row sums.
void AlgLaplacian(Call& call);
/// OP(X outer inner): the best paths under two of SUM, PROD, MIN, MAX.
void AlgPathAlgebra(Call& call);
/// ROT(X [Q]): varimax, or quartimax.
void AlgRotate(Call& call);
/// RAND([rows [columns [levels [NORMAL]]]]), from the clock.
void AlgRandom(Call& call);

// construction.cpp. New datasets of given sizes, none of them negative.

void AlgFill(Call& call);
void AlgMatrixOfValue(Call& call);
void AlgOnes(Call& call);
void AlgZeros(Call& call);
void AlgIdentity(Call& call);
/// MAKEC, CYCLE, PATH, STAR(n [matrices]): symmetric 0/1 graphs.
void AlgMakeClique(Call& call);
void AlgMakeCycle(Call& call);
void AlgMakePath(Call& call);
void AlgMakeStar(Call& call);
/// ATTACH(N1 a N2 b): two networks side by side, with an edge from a to b.
void AlgAttach(Call& call);

// data_utilities.cpp

/// DIAG(V) and JOIN(V): a diagonal matrix from a row or column.
void AlgDiagonal(Call& call);
void AlgJoinDiagonal(Call& call);
/// CM(DATA PATTERN): the data, missing where the pattern is.
void AlgCopyMissing(Call& call);
/// RANDOMIZE(X [matrices [steps [p]]]): networks with the row and column sums of X.
void AlgRandomize(Call& call);

// joins.cpp

void AlgJoinColumns(Call& call);
void AlgJoinMatrices(Call& call);
/// JOINR(A B ...), and the origin of each row in a dataset named after the output with "-id".
void AlgJoinRows(Call& call);

// loading.cpp

/// LOADD(F): a DL file of any layout.
void AlgLoadDl(Call& call);

// margins.cpp. The diagonal counts unless the dataset is one-mode, or as the word "diag" says.

void AlgSetDiagonal(Call& call);
void AlgGetDiagonals(Call& call);
void AlgMarginals(Call& call);
/// SPLIT(X): each column as the indicator of its best cut into two classes, missing scores left missing.
void AlgSplit(Call& call);
/// CORRM(A B ... [DIAG]): correlations of the datasets' cells.
void AlgCorrelateDatasets(Call& call);
/// IPF(X [crit:c] [max:n] [diag:...]): rows summing to 1, columns to rows / columns.
void AlgProportionalFit(Call& call);

// products.cpp. The counted products make a cell missing where a term pairs a missing cell with one that is not 0;
// the cross-products and Boolean products count missing cells as 0.

void AlgProduct(Call& call);
void AlgSparseProduct(Call& call);
void AlgBooleanProduct(Call& call);
/// POWER(X n)
void AlgPower(Call& call);
void AlgGeneralizedInverse(Call& call);
void AlgInverse(Call& call);
/// CONG(T X): X rotated onto T, and the rotations in the dataset TMAT.
void AlgCongruence(Call& call);
/// SVD(X): the singular values, also in P-s, and the vectors in P-u and P-v, P being the output's bare name.
void AlgSvd(Call& call);
void AlgRowCrossProducts(Call& call);
void AlgRowOverlap(Call& call);
void AlgColumnCrossProducts(Call& call);
void AlgColumnOverlap(Call& call);
/// COMRE(R [factors]): loadings, and the datasets comrey-residuals and R-eig.
void AlgComrey(Call& call);

// reshaping.cpp

void AlgFold(Call& call);
void AlgLevelsToRows(Call& call);
/// ROWLAS(X): row i from the matrix of node i; RLAS(X): from matrix i, the row of its node.
void AlgRowFromOwnMatrix(Call& call);
void AlgRowOfEachMatrix(Call& call);
void AlgSymmetrize(Call& call);
/// DICH(X op value): the operator as typed, so ">=" and "= 3" keep their meaning.
void AlgDichotomize(Call& call);

// scaling.cpp

/// DIVBYL(X [ROW LEV]): by the largest value of each matrix, or of each row.
void AlgDivideByMax(Call& call);
void AlgColumnStochastic(Call& call);
void AlgRowStochastic(Call& call);
/// ZSC(X [ROW|COL|LEV])
void AlgZScore(Call& call);
/// DEG(X): the row sums of each matrix, the diagonal of a square one left out.
void AlgDegree(Call& call);

}  // namespace kovalt::algebra
