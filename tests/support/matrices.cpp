/*
 * Builds small networks and compares matrices cell by cell. random_network draws pairs and hands
 * them to network; has_cells goes through rows_of, so what it compares and prints has its missing
 * cells as NA.
 */
#include "support/matrices.h"

#include <random>

namespace kovalt::test {
namespace {

bool same(double actual, double expected, double within) {
    if (std::isnan(expected)) return std::isnan(actual);
    // The plain equality lets equal infinities pass, whose difference is not a number. An expected
    // 200 within 1e-5 may be off by 0.002.
    return actual == expected || std::abs(actual - expected) <= within * std::max(1.0, std::abs(expected));
}

}  // namespace

Rows rows_of(const tmat& m) {
    Rows rows(m.nr(), std::vector<double>(m.nc()));
    for (int i = 1; i <= m.nr(); ++i) {
        m.getrow(i, rows[i - 1]);
        std::ranges::replace_if(
            rows[i - 1], [](double x) { return is_missing(x); }, NA);
    }
    return rows;
}

tsmat network(int n, const std::vector<std::pair<int, int>>& pairs, Ties ties) {
    tsmat m(n, n);
    for (const auto& [i, j] : pairs) {
        m.fput(i, j, 1);
        if (ties == Ties::undirected) m.fput(j, i, 1);
    }
    return m;
}

tsmat random_network(int n, double density, Ties ties, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 1; i <= n; ++i) {
        for (int j = ties == Ties::undirected ? i + 1 : 1; j <= n; ++j) {
            // Draws are compared directly, as the standard fixes the numbers of mt19937 but not
            // those of its distributions. They lie below 2^32, so a density of 0.25 takes those
            // below 1073741824.
            if (i != j && static_cast<double>(random()) < density * 0x1p32) pairs.emplace_back(i, j);
        }
    }
    return network(n, pairs, ties);
}

testing::AssertionResult has_cells(const tmat& m, const Rows& expected, double within) {
    const Rows actual = rows_of(m);
    const auto same_row = [&](const auto& a, const auto& b) {
        return std::ranges::equal(a, b, [&](double x, double y) { return same(x, y, within); });
    };
    if (std::ranges::equal(actual, expected, same_row)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "cells " << testing::PrintToString(actual) << "\nare not "
                                       << testing::PrintToString(expected);
}

}  // namespace kovalt::test
