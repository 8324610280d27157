#pragma once

#include "graph/graph.h"

namespace kovalt {

struct PercentCentralities {
    /// Degree, closeness, betweenness and eigenvector under those labels, each in percent of a star's centre.
    tsmat table;
    bool connected;
};

/// Takes every arc both ways, and no self-ties. A node that is not reached lies at distance n; the closeness of an
/// isolate is missing, and so is betweenness below three nodes. Throws NoConvergence. O(n^3).
[[nodiscard]] PercentCentralities PathCountCentralities(const Graph& network);

}  // namespace kovalt
