#pragma once

#include <algorithm>
#include <random>

#include "support/matrices.h"

namespace kovalt::test {

/// The capacity of the arcs that leave the nodes whose bits are set (node 1 is bit 0), ignoring the removed node.
inline int cut_capacity(const timat& m, unsigned side, int removed = 0) {
    const auto inside = [side](int node) { return (side >> (node - 1) & 1) != 0; };
    int total = 0;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nr(); ++j) {
            if (inside(i) && !inside(j) && i != removed && j != removed) total += std::max(m(i, j), 0);
        }
    }
    return total;
}

/// The maximum flow, found by trying every cut.
inline int smallest_cut(const timat& m, int source, int sink, int removed = 0) {
    int smallest = missing_integer;
    for (unsigned side = 0; side < 1U << m.nr(); ++side) {
        if ((side >> (source - 1) & 1) && !(side >> (sink - 1) & 1))
            smallest = std::min(smallest, cut_capacity(m, side, removed));
    }
    return smallest;
}

/// Seven nodes with capacities from -1 to 5, about half of them 0; the diagonal too.
inline timat random_capacities(Ties ties, unsigned seed) {
    std::mt19937 random(seed);
    timat m(7, 7);
    for (int& cell : m.cells()) cell = random() % 2 ? static_cast<int>(random() % 7) - 1 : 0;
    for (int i = 1; ties == Ties::undirected && i <= m.nr(); ++i) {
        for (int j = 1; j < i; ++j) m(i, j) = m(j, i);
    }
    return m;
}

}  // namespace kovalt::test
