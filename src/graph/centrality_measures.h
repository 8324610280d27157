#pragma once

#include <optional>

#include "graph/closeness.h"

namespace kovalt {

struct CentralityOptions {
    bool directed = false;
    /// Degrees always stay raw, and so does the undirected reach.
    Scaling scaling = Scaling::raw;
    /// Of the beta centrality; unless given, just below the largest that converges.
    std::optional<double> beta;
    /// Of the k-step reach.
    int k = 2;
    UndefinedDistance undefined = UndefinedDistance::node_count;
};

/// Degree, beta centrality, k-step reach, betweenness and closeness, as a table of nodes by measures: five columns, or
/// nine for directed data. Callers find the columns by their labels. Refuses a list that is not square.
tsmat CentralityMeasures(const tnodelist& list, const CentralityOptions& options);

}  // namespace kovalt
