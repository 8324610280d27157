#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/node_list.h"

namespace kovalt {

// In the order of the form's lists.

enum class BaseCentrality { degree, eigenvector, reverse_closeness, betweenness, k_step_reach };
enum class CentralityVersion { out, in };

struct TotalCentralityOptions {
    BaseCentrality measure = BaseCentrality::degree;
    /// A symmetric network always takes the out version.
    CentralityVersion version = CentralityVersion::out;
    int k = 2;
};

struct TotalCentrality {
    /// For each node: by how much the sum of all scores falls without its ties, its own score, and the difference.
    tsmat parts;
    /// Cell (i, j): by how much the score of j falls without the ties of i.
    tsmat contributions;
    /// The message of each computation of the measure that did not converge. Each time every node scored 0.
    std::vector<std::string> failures;
};

/// A score for each node of a network; throws NoConvergence if it cannot be computed.
using NodeMeasure = std::function<tsvec(const tnodelist&)>;

/// Of a square network, without labels. Computes the measure n + 1 times.
[[nodiscard]] TotalCentrality total_centrality(const tnodelist& network, const NodeMeasure& measure);
[[nodiscard]] TotalCentrality total_centrality(const tnodelist& network, const TotalCentralityOptions& options);

}  // namespace kovalt
