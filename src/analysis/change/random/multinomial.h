#pragma once

#include <vector>

#include "core/matrix.h"
#include "numeric/random/generators.h"

namespace kovalt {

/// The cells that cases may fall into, and the chance of each, in row order.
class MultinomialCells {
public:
    /// The first n x n cells of `probabilities`; an excluded diagonal takes no cases.
    MultinomialCells(const tsmat& probabilities, int n, Diagonal diagonal);

    /// The counts of `cases` cases, each placed by sequential conditional draws: at each admissible cell in row order
    /// one draw u, and the case falls there if u <= p / (the probability left for this and later cells). A case that
    /// passes every cell, as rounding or a sum below 1 allows, falls nowhere. Seeded graphs depend on this order of
    /// draws. O(cases x cells visited).
    [[nodiscard]] timat draw(int cases, Seed& seed) const;

private:
    int n_;
    std::vector<float> chances_;
    std::vector<int> offsets_;
};

}  // namespace kovalt
