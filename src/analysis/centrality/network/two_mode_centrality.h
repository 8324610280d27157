#pragma once

#include "core/matrix.h"
#include "core/node_list.h"

namespace kovalt {

/// For each mode, a labelled table of its nodes by degree, 2-local, eigenvector, closeness and betweenness.
struct TwoModeCentrality {
    tsmat rows;
    tsmat columns;
};

/// Degree, closeness and betweenness are shares of the most that a node of its mode could have. A node that cannot be
/// reached lies at a distance of nr + nc. The eigenvector is the first singular vector, with a positive sum.
[[nodiscard]] TwoModeCentrality two_mode_centrality(const tnodelist& affiliations);

}  // namespace kovalt
