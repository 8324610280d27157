#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "graph/closeness.h"

namespace kovalt {

/// In the order of the columns.
enum class Centrality {
    degree,
    two_local,
    bonacich_power,
    k_step_reach,
    reciprocal_distance,
    closeness,
    eigenvector,
    betweenness,
    two_step_betweenness,
};

struct MultipleCentralityOptions {
    std::set<Centrality> measures;
    /// Otherwise every arc must have its reverse.
    bool directed = false;
    /// The 2-local scores and the directed eigenvectors always stay raw.
    Scaling scaling = Scaling::raw;
    /// Unless given, just below the largest that converges.
    std::optional<double> beta;
    int k = 2;
    UndefinedDistance undefined = UndefinedDistance::maximum_plus_one;
};

struct MultipleCentralities {
    /// Under their column labels. Directed data have an out and an in column for all but the betweennesses.
    tsmat scores;
    /// Of the Bonacich power and of the eigenvector, if they were computed.
    std::optional<double> beta, eigenvalue;
    /// A message for each decomposition that failed. Its columns are left out.
    std::vector<std::string> failures;
};

/// Of a square network.
[[nodiscard]] MultipleCentralities multiple_centralities(const tnodelist& network,
                                                         const MultipleCentralityOptions& options);

}  // namespace kovalt
