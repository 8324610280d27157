#pragma once

#include "core/matrix.h"
#include "graph/treatment.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

struct DegreeOptions {
    /// Undirected data are symmetrized by the maximum.
    Treatment treatment = Treatment::auto_detect;
    /// Sums the ties' values instead of counting them.
    bool edge_weights = true;
    Diagonal diagonal = Diagonal::excluded;
};

/// The degrees of all nodes in one direction.
struct DegreeMeasure {
    tdvec raw;
    /// Divided by n - 1.
    tdvec normalized;
    /// A proportion of a star's; valued data can pass 1.
    double centralization;
};

struct DegreeScores {
    bool directed;
    DegreeMeasure out;
    DegreeMeasure in;
};

/// The degrees of a square network, each sum in row order. Missing cells add nothing. O(n + the stored cells).
[[nodiscard]] DegreeScores degree_scores(SparseRows network, const DegreeOptions& options = {});

}  // namespace kovalt
