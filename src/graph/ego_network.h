#pragma once

#include <optional>
#include <string_view>

#include "graph/graph.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

// The alters of all egos are found at once, as the Graph::neighborhoods() of the ties. Ego networks are cut from those.

/// From the keywords "out", "in" or "inc", "int" and "un".
std::optional<TieDirection> ParseTieDirection(std::string_view word);

/// The test for a tie in a signed network: a present cell that is not within 1E-7 of 0.
bool EgoNetTie(float cell);

/// Rewrites a valued network so that a present cell (i, j) above 0 is a tie from ego i to alter j in the chosen
/// direction: for ties either way each pair takes the larger of its cells, a missing one giving way to the other; for
/// ties both ways the smaller, missing if either is; for incoming ties the transpose; outgoing ties leave it as it is.
/// The diagonal stays. Throws Error for a network that is not square, unless outgoing ties are wanted. O(cells).
void ApplyEgoNetworkDefinition(tsmat& network, TieDirection direction);

/// What a missing cell counts as before ties are defined: itself, or 0.
enum class MissingCells { kept, zero };

/// The cells that are not zero of the network as ApplyEgoNetworkDefinition leaves it, with the same errors: one pass
/// over the cells, then O(n + the cells that are not zero). A network that is not square keeps its rows as they are.
[[nodiscard]] SparseRows ego_network_cells(const tsmat& network, TieDirection direction,
                                           MissingCells missing = MissingCells::kept);

/// The nodes other than ego whose cell (ego, j) is present and above 0, ascending.
tivec alters_of(const tsmat& network, int ego);

/// The ego, then its alters.
tivec SelectEgoNetwork(const Graph& neighborhoods, int ego);
/// The cells among those nodes, with their labels.
tsmat ExtractEgoNetwork(const tsmat& m, const Graph& neighborhoods, int ego);

}  // namespace kovalt
