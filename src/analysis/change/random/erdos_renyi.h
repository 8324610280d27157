#pragma once

#include <cstdint>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

enum class DyadKind { directed, undirected };

/// The number of ties of a graph of that density: the dyads (ordered pairs if directed) times the density, rounded to
/// the nearest whole number with halves to even. The density is read as the float it is stored in.
[[nodiscard]] std::int64_t erdos_renyi_ties(int n, float density, DyadKind ties);

/// A random graph with exactly erdos_renyi_ties ties on distinct dyads and a zero diagonal. Each dyad gets one key
/// from the generator, undirected in the order (k, i) for k = 2..n and i < k, directed row by row; the dyads of the
/// largest keys become the ties, those of a key equal at the boundary in either order. O(n^2) time; only the keys near
/// the boundary are held, and the keys are drawn twice only where the boundary is not near its expected place.
[[nodiscard]] timat erdos_renyi_graph(int n, float density, DyadKind ties, SystemGenerator& generator);

}  // namespace kovalt
