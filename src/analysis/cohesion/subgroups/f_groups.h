#pragma once

#include "core/matrix.h"
#include "graph/components.h"

namespace kovalt {

// Strong ties by the g-transitivity of f-groups ("The sociological concept of group: an empirical test of two
// models", American Journal of Sociology 98, 1992): a tie is present above a cut-off, and the strong level is the
// lowest tie value at which, whenever i - j and j - k are that strong, i - k is present.

struct StrongTies {
    /// The strong level, missing if even the highest tie value breaks g-transitivity or there is none.
    double value = missing;
    /// Its position among the distinct tie values, from the highest.
    int level = 0;
};

/// From the values below the diagonal if the matrix is symmetric, else from all off-diagonal ones. One pass over the
/// two-paths of present ties finds the highest value at which one of them is left open by a present cell at or below
/// the cut-off; a missing cell closes nothing and opens nothing. O(n² + two-paths).
[[nodiscard]] StrongTies strong_tie_level(const tsmat& m, double cut_off);

struct TieLevels {
    /// 0 absent, 1 weak, 2 strong, 2 on the diagonal; missing cells stay missing.
    tsmat codes;
    /// The pairs absent, weak and strong: unordered ones if the matrix is symmetric.
    std::array<double, 3> counts{};
    /// Nodes joined by a strong tie either way, numbered by their lowest nodes.
    Components groups;
};

[[nodiscard]] TieLevels tie_levels(const tsmat& m, double cut_off, double strong);

}  // namespace kovalt
