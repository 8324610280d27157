#pragma once

#include <optional>
#include <string_view>

#include "graph/graph.h"

namespace kovalt {

// The alters of all egos are found at once, as the Graph::neighborhoods() of the ties. Ego networks are cut from those.

/// From the keywords "out", "in" or "inc", "int" and "un".
std::optional<TieDirection> ParseTieDirection(std::string_view word);

/// The test for a tie in a signed network: a present cell that is not within 1E-7 of 0.
bool EgoNetTie(float cell);

/// The ego, then its alters.
tivec SelectEgoNetwork(const Graph& neighborhoods, int ego);
/// The cells among those nodes, with their labels.
tsmat ExtractEgoNetwork(const tsmat& m, const Graph& neighborhoods, int ego);

}  // namespace kovalt
