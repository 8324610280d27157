#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// The permutations of 1..n by plain changes: each differs from the one before by a swap of two adjacent positions.
/// From the identity, n! steps give every permutation once, the last being the identity again.
class PlainChanges {
public:
    explicit PlainChanges(int n);

    const tivec& permutation() const { return p_; }
    /// Makes the next swap and returns the lower of the two positions swapped. After it, done() tells whether this was
    /// the last permutation.
    int next();
    bool done() const { return done_; }

private:
    tivec p_;
    std::vector<int> count_;
    std::vector<int> direction_;
    bool done_ = false;
};

/// Whether renaming each node i as p(i) leaves every cell, the diagonal included, within 0.0001 of where it was. It
/// keeps a pair that showed the last permutation was none, so a swap that leaves that pair alone is refused in O(1);
/// otherwise it scans the cells row by row until a pair differs.
class AutomorphismTest {
public:
    explicit AutomorphismTest(const tsmat& network) : x_(network) {}

    /// The permutation differs from the one last tested by a swap of positions `swapped` and `swapped` + 1, if any.
    bool operator()(const tivec& p, int swapped = 0) {
        const auto untouched = [&](int i) { return i != swapped && i != swapped + 1; };
        if (witness_i_ != 0 && swapped != 0 && untouched(witness_i_) && untouched(witness_j_)) return false;
        return scan(p);
    }

private:
    /// Every cell in row order, until one differs.
    bool scan(const tivec& p);

    const tsmat& x_;
    int witness_i_ = 0;
    int witness_j_ = 0;
};

}  // namespace kovalt
