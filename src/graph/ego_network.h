#pragma once

#include <optional>
#include <string_view>

#include "core/matrix.h"

namespace kovalt {

/// Which ties make a node an alter of the ego.
enum class TieDirection { out, in, both, either };

/// From the keywords "out", "in" or "inc", "int" and "un".
std::optional<TieDirection> ParseTieDirection(std::string_view word);

/// Here a tie is any present cell that is not within 1E-7 of 0, negative ones too.
bool EgoNetTie(const tsmat& m, int ego, int alter, TieDirection direction);

/// The other nodes that are tied to the ego, ascending.
tivec ego_alters(const tsmat& m, int ego, TieDirection direction);
/// The ego, then its alters.
tivec SelectEgoNetwork(const tsmat& m, int ego, TieDirection direction);
/// The cells among those nodes, with their labels.
tsmat ExtractEgoNetwork(const tsmat& m, int ego, TieDirection direction);

}  // namespace kovalt
