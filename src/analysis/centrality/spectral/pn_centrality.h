#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

// PN centrality of signed networks: allies add to a node's standing and enemies take from it.
// Missing cells count as 0.

/// positive - |weight x negative|, cell by cell. The two have one shape.
[[nodiscard]] tsmat signed_network(tsmat positive, const tsmat& negative, double weight);

/// In the order of the form's list.
enum class BetaRule { nodes, weighted_nodes, largest_degree };

/// 1 / (n - 1), 1 / (weight (n - 1)) or 1 / the largest positive row sum, which may be infinite. 0 for a network
/// without ties, whose scores do not depend on beta.
[[nodiscard]] double pn_beta(const tsmat& network, BetaRule rule, double weight);

enum class PnModel { undirected, directed };

/// One vector of scores; under the directed model two, out and in. They are missing if beta is infinite.
/// O(n^3), and far less for a small beta.
[[nodiscard]] std::vector<tdvec> pn_scores(const tsmat& network, double beta, PnModel model);

}  // namespace kovalt
