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

/// The chosen-th largest key. The keys are uniform, so that key almost always lies above a cut some standard
/// deviations below its expected place, and only the keys above the cut need a selection.
float lowest_chosen(const std::vector<float>& keys, std::size_t chosen) {
    const double m = static_cast<double>(keys.size()), share = static_cast<double>(chosen) / m;
    const auto cut = static_cast<float>(1 - share - 8 * std::sqrt(share * (1 - share) / m) - 16 / m);
    std::vector<float> candidates;
    if (cut > 0) {
        candidates.reserve(static_cast<std::size_t>(m * (1 - cut)) + 64);
        for (const float key : keys) {
            if (key >= cut) candidates.push_back(key);
        }
    }
    if (candidates.size() < chosen) candidates = keys;
    const auto boundary = candidates.begin() + static_cast<std::ptrdiff_t>(chosen - 1);
    std::ranges::nth_element(candidates, boundary, std::greater<>());
    return *boundary;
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

    const float lowest = lowest_chosen(keys, chosen);
    const auto above = static_cast<std::size_t>(std::ranges::count_if(keys, [&](float key) { return key > lowest; }));
    std::size_t at_boundary = chosen - above;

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
