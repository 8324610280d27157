#pragma once

#include <ostream>
#include <vector>

#include <gmock/gmock.h>

#include "core/matrix.h"

namespace kovalt::test {

using Rows = std::vector<std::vector<double>>;

/// A missing cell.
inline constexpr double NA = missing;

template <class Matrix = tsmat>
Matrix matrix_of(const Rows& rows) {
    Matrix m;
    m.allocsize(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows.front().size()));
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) m.fput(i, j, rows[i - 1].at(j - 1));
    }
    return m;
}

/// The cells, missing ones as NA.
Rows rows_of(const tmat& m);

enum class Ties { directed, undirected };

/// The 0/1 network on nodes 1..n with the given ties.
tsmat network(int n, const std::vector<std::pair<int, int>>& pairs, Ties ties = Ties::undirected);
/// The same network for the same arguments, on every machine.
tsmat random_network(int n, double density, Ties ties, unsigned seed);

/// EXPECT_TRUE(has_cells(m, {{0, 1}, {NA, 0}})). The tolerance is relative for magnitudes above 1.
testing::AssertionResult has_cells(const tmat& m, const Rows& expected, double within = 1e-5);

}  // namespace kovalt::test
