#pragma once

#include "core/matrix.h"

namespace kovalt {

// Information centrality ("Rethinking centrality: methods and examples", Social Networks 11, 1989): build the system,
// invert it, read the scores.

struct InformationSystem {
    /// 1 - x off the diagonal, 1 + degree on it. Singular if the network has several components with ties.
    tdmat a;
    /// Whether a cell differed from its mirror image, so that the larger was taken.
    bool symmetrized = false;
    /// The nodes of degree 0, whose rows were given ties of 0.1.
    tivec isolates;
};

/// Of a square network. A missing cell takes the value of its mirror image, or else counts as 0.
[[nodiscard]] InformationSystem information_system(tsmat network, Diagonal diagonal);

/// Missing for a node whose diagonal cell of the inverse is not positive.
[[nodiscard]] tdvec information_scores(const tsmat& inverse);

}  // namespace kovalt
