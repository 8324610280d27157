#pragma once

#include "core/matrix.h"
#include "core/matrix3.h"

namespace kovalt {

// How egos reach the nodes they have no tie to through brokers, who are the alters that have a tie to such a node. A
// tie is a cell above 0, from the row to the column; a missing cell is no tie. The nodes are the first rows and
// columns, as many as the smaller side has: none where a matrix has no rows or no columns.

/// One row for each ego, in the columns "AllBrokers", "Distinct", "DistBCs", "Brokered", "wBrokered",
/// "Concentration", "Homogeneity", "ReachIn2", "PctDirect", "PctBrokered", missing where there is nothing to divide.
/// A broker and an alter make a distinct pair when neither has occurred in an earlier pair, the alters taken in
/// ascending order and each alter's brokers too. O(n + for each ego, the ties of its alters).
tsmat BrokerageConcentration(const tsmat& x);

/// The column labels of BrokerageChangeStep: a triple's state from its ties a-b, b-c and a-c ("110": the first two
/// only), then "Opp".
inline constexpr const char* brokerage_change_columns[] = {"111", "110", "101", "100", "011",
                                                           "010", "001", "000", "Opp"};

/// For each ego a, what became in matrix `after` of the open two-paths a-b-c of matrix `before` (a tie to b, from b to
/// c, none to c): "Opp" counts them, and the states their number in each later state. A triple with a missing cell in
/// either matrix takes no part. O(n + for each ego, the ties of its alters).
tsmat BrokerageChangeStep(const tsmat& before, const tsmat& after);

}  // namespace kovalt
