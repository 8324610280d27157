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

// correlations.cpp. QAP tests draw from the system generator in its current state.

/// QAP(A B ...): a level for each pair, 10,000 permutations each; printed too when the output is the window's.
void AlgQap(Call& call);
/// RQAP(A B GROUPS [orientation [index]]): nodes permuted within groups, 20,000 times; prints and saves nothing.
void AlgRQap(Call& call);
/// CORR(X [Y]): the correlations of X's columns with Y's.
void AlgCorr(Call& call);
/// ROWCORR(X): the correlations between the rows of each matrix.
void AlgRowCorr(Call& call);

// descriptive.cpp

/// DENSITY(A ...): a row for each matrix of each dataset.
void AlgDensity(Call& call);
/// TRANSIT(X): transitive triples, two-paths and their ratio.
void AlgTransitivity(Call& call);
/// GEARY(X ATTRIBUTE)
void AlgGeary(Call& call);
/// TEST(X): the frequencies of the row labels.
void AlgLabelFrequencies(Call& call);
/// DIM(A ...): rows, columns and matrices of each dataset.
void AlgDimensions(Call& call);

// learning_simulation.cpp

/// MARCH([persons [dimensions [p1 [p2 [runs]]]]]): the mean and spread of the code's final knowledge.
void AlgMarch(Call& call);

// regression.cpp. The response is column 1 of the first dataset, the predictors all columns of the second, matrix
// by matrix; a case with a missing value is left out.

/// REGR(Y X): least squares with sandwich standard errors; the coefficients of the last matrix.
void AlgRegress(Call& call);
/// LOGIST(Y X): a column of coefficients for each matrix.
void AlgLogistic(Call& call);
/// The command regr: coefficients, classical t statistics and one-tailed permutation significances.
void PermutationRegression(Call& call);

// summaries.cpp. Missing cells take no part; a group without a present cell has the sum 0 and no other statistic.

/// SUMM(X [ROWS|COLS|LEVS] [statistic] [diagonal]), and its short names with the statistic fixed.
void AlgSummarize(Call& call);
void AlgWithinMean(Call& call);
void AlgWithinMaximum(Call& call);
void AlgWithinMinimum(Call& call);
void AlgWithinStdDev(Call& call);
void AlgWithinSum(Call& call);
void AlgWithinVariance(Call& call);
/// UNI(X [COL|ROW|MAT] [DIAG]): the table of univariate statistics.
void AlgUnivariate(Call& call);

// words.cpp

/// COUNTW(FILE): the distinct words of a text, the most frequent first.
void AlgCountWords(Call& call);
/// CONC(K [column]): concentration scores of a coreness vector.
void AlgConcentration(Call& call);

}  // namespace kovalt::algebra
