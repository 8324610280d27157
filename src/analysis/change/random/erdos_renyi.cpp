#include "analysis/change/random/erdos_renyi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kovalt {
namespace {

/// Calls visit(row, column) for every dyad in key order.
template <class Visit>
void for_each_dyad(int n, DyadKind ties, Visit visit) {
    if (ties == DyadKind::undirected) {
        for (int k = 2; k <= n; ++k) {
            for (int i = 1; i < k; ++i) visit(k, i);
        }
    } else {
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (j != i) visit(i, j);
            }
        }
    }
}

}  // namespace

std::int64_t erdos_renyi_ties(int n, float density, DyadKind ties) {
    const std::int64_t pairs = std::int64_t{n} * (n - 1);
    const std::int64_t dyads = ties == DyadKind::undirected ? pairs / 2 : pairs;
    return static_cast<std::int64_t>(std::nearbyint(double{density} * static_cast<double>(dyads)));
}

timat erdos_renyi_graph(int n, float density, DyadKind ties, SystemGenerator& generator) {
    const std::int64_t wanted = erdos_renyi_ties(n, density, ties);
    timat graph(n, n);
    std::vector<float> keys;
    keys.reserve(static_cast<std::size_t>(std::max<std::int64_t>(std::int64_t{n} * (n - 1), 0)));
    for_each_dyad(n, ties, [&](int, int) { keys.push_back(static_cast<float>(generator.real())); });
    const auto chosen = static_cast<std::size_t>(std::clamp<std::int64_t>(wanted, 0, std::ssize(keys)));
    if (chosen == 0) return graph;

    std::vector<float> order = keys;
    const auto boundary = order.begin() + static_cast<std::ptrdiff_t>(chosen - 1);
    std::ranges::nth_element(order, boundary, std::greater<>());
    const float lowest = *boundary;
    auto at_boundary = static_cast<std::size_t>(std::count(order.begin(), boundary + 1, lowest));
    order = {};

    std::size_t k = 0;
    for_each_dyad(n, ties, [&](int i, int j) {
        const float key = keys[k++];
        if (key < lowest || (key == lowest && at_boundary == 0)) return;
        if (key == lowest) --at_boundary;
        graph(i, j) = 1;
        if (ties == DyadKind::undirected) graph(j, i) = 1;
    });
    return graph;
}

}  // namespace kovalt
