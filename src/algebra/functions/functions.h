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

// paths.cpp. Ties are cells above 0, from the row to the column.

/// GEO(X [method]): what the method says of pairs without a path: 0 missing, 1 one more than the longest distance,
/// 2 or any other number the node count, which 2 reports.
void AlgGeodesic(Call& call);
/// DIST(X): whole-number distances, the row count for pairs without a path.
void AlgDistance(Call& call);
/// BETW(X): over ordered pairs, so that an undirected pair counts twice.
void AlgBetweenness(Call& call);
/// FCENT(X): the mean reciprocal distance to the other nodes.
void AlgFCentrality(Call& call);
/// PRCGEO(X): how the distances and numbers of geodesics change when each node is removed, with a log of its own.
void AlgPrcGeo(Call& call);
/// DEP(X): cell (s, t) is how much s depends on t to reach the others; (s, s) the number that s reaches.
void AlgPairDependency(Call& call);
/// NUMCOM(X): the number of strong components of each matrix.
void AlgComponentCount(Call& call);
/// MAINC(X): the first matrix on its largest strong component.
void AlgMainComponent(Call& call);
/// RWB(X): random-walk betweenness of a connected network.
void AlgRandomWalkBetweenness(Call& call);

// centrality.cpp

/// CENT(X [DIRECTED|UNDIRECTED] [NORMALIZED]): the table of centrality measures of every node.
void AlgCentrality(Call& call);
/// CENTRALIZATION(X [RAW]): each measure's spread, as a share of a star's.
void AlgCentralization(Call& call);
/// BETA(X [beta | min max [increment]]) and PN(...): one column for each beta, with the beta form's normalization and
/// the PN form's weight of negative ties.
void AlgBetaRange(Call& call);
void AlgPnRange(Call& call);
/// NWC(X [passes [FALSE]]) and NWCI(X [passes [SAME|OPP [FALSE]]]): a negative number of passes keeps tie values.
void AlgNwc(Call& call);
void AlgNwci(Call& call);
/// NWCIK(X) and NWCIKD(X): the fixed points of NWCI.
void AlgNwciKatz(Call& call);
void AlgNwciKatzDirected(Call& call);
/// CPA(X V [passes] [NONE|ROW|COL|MAT] [criterion]) and ITALIGN(X V [normalization] [passes] [criterion]): the free
/// nodes, which V gives 0, take the scores of their senders.
void AlgCpa(Call& call);
void AlgItalign(Call& call);

// brokerage.cpp. Ties are cells above 0, from the row to the column; a missing cell is no tie.

/// BROKERED(X): how each ego reaches, through brokers, the nodes it has no tie to; with a legend unless in a batch.
void AlgBrokerage(Call& call);
/// BCHANGE(X): what became of each ego's open two-paths from one matrix to the next.
void AlgBrokerageChange(Call& call);
/// EGODEN(X [operator [value]]): the density among the nodes at such a distance from ego.
void AlgEgoDensity(Call& call);
/// 3D(T): the principal vector of a three-way array of n matrices.
void AlgThreeWayEigen(Call& call);
/// EIGENB(X [iterations]): the principal vector of the open two-paths through each node.
void AlgEigenBroker(Call& call);
/// RSH(X [NORM] [direction]) and CBET(X): also saves the pairwise holes as "ab".
void AlgRsh(Call& call);
void AlgCBet(Call& call);
/// PSI(X [beta [iterations]]): also saves "tra" and "ALT".
void AlgPsi(Call& call);
/// COMMONALTER(X): cell (i, j) counts the alters of j that are neither i nor alters of i.
void AlgCommonAlter(Call& call);
/// HOLES(X [direction]): twelve structural-hole measures of every ego network.
void AlgHoles(Call& call);
/// COH(X): eighteen whole-network measures of each matrix.
void AlgCohesion(Call& call);
/// CHANGE(X [NEW|LOST|KEPT]): the ties formed, lost or kept between consecutive matrices.
void AlgTieChange(Call& call);
/// NUMTIES(X [operator [value]]): the cells that pass the comparison, and their share.
void AlgTieCount(Call& call);

// subgroups.cpp

/// CLIQ(X [size]), NCLIQ(X [distance [size]]), BICLIQ(X [rows [columns]]): nodes by groups.
void AlgCliques(Call& call);
void AlgNCliques(Call& call);
void AlgBicliques(Call& call);
/// BIPART(X): the rows and columns of a two-mode network as the nodes of one list.
void AlgBipartite(Call& call);
/// KCOREL(X): the highest core of each node.
void AlgKCoreLevels(Call& call);
/// CONCORSPLIT(X [CONCOR]): one CONCOR split into components, which also saves "equiv".
void AlgConcorSplit(Call& call);
/// NCD(X [k]) and FAC(X [k]): k groups of high modularity, by merging and then, for FAC, by tabu search. The Q of each
/// matrix is saved as X-kq.
void AlgNcd(Call& call);
void AlgFactions(Call& call);

}  // namespace kovalt::algebra
