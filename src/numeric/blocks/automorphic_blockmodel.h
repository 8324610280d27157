#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// The fit of an approximation to automorphic equivalence: nodes of one block should send the same sum of squared
/// tie values into each block, and receive the same sum from each. For every ordered pair of blocks (a, b), the
/// population standard deviation of the members of a's sums into b plus that of the members of b's sums from a;
/// an empty block weighs 1E38 in each of its terms. The cells (i, i) count only when the diagonal is valid.
///
/// Costs O(ties + n k) a partition; the sums of whole numbers are exact.
class AutomorphicBlockFit {
public:
    AutomorphicBlockFit(const tsmat& network, int k, bool include_diagonal);
    float operator()(const tivec& partition, int&);

private:
    int n_;
    int k_;
    std::vector<int> start_;
    std::vector<int> head_;
    std::vector<double> square_;
    /// By node and block: the squares sent into the block, and received from it.
    std::vector<double> sent_, received_;
};

}  // namespace kovalt
