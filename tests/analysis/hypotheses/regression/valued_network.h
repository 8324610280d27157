#pragma once

#include <cmath>

#include "support/datasets.h"

namespace kovalt::test {

/// A sparse directed network whose ties carry values that round when summed, so that the order of additions shows;
/// cell (1, 2) is 0.
inline tsmat valued_sparse_network(int n, unsigned seed) {
    tsmat m = random_network(n, 0.05, Ties::directed, seed);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) m(i, j) *= static_cast<float>(1 + std::sin(i * 0.7 + j * 1.9 + seed) / 3);
    }
    m(1, 2) = 0;
    return m;
}

}  // namespace kovalt::test
