/*
 * Orders and reorders vectors in place and builds a random graph from such an order, drawing from
 * the SystemGenerator at hand except in ShuffleSivector.
 */
#include "numeric/random/permutations.h"

#include <numeric>

#include <fmt/format.h>

#include "platform/user.h"

namespace kovalt {

void random_permutation(tivec& v, SystemGenerator& generator) {
    std::iota(v.begin(), v.end(), 1);
    swap_each_with_any_once_seeded(v, generator);
}

void ShuffleVector(tivec& v, const systemrng& generator) {
    if (generator.seed() == 0) {
        std::iota(v.begin(), v.end(), 1);
    } else {
        swap_each_with_later(v, generator.stream());
    }
}

void ShuffleSivector(tivec& v) {
    // At the last cell the range has one value and nothing is drawn, so n cells use n - 1 draws.
    for (int i = 1; i <= v.n(); ++i) v.swap(i, RandomIntBetween(i, v.n()));
}

DenseMatrix<std::int16_t> RandomGraphFromPairs(int n, std::span<const std::pair<int, int>> pairs, int nties,
                                               SystemGenerator& generator) {
    tivec order(static_cast<int>(pairs.size()));
    random_permutation(order, generator);
    if (nties > order.n()) WarningMessage(fmt::format("Random Graph. Nties = {}", nties));
    DenseMatrix<std::int16_t> graph(n, n);
    for (int k = 1; k <= std::min(nties, order.n()); ++k) {
        // The order counts from 1 and the span from 0. A pair listed twice sets the same cells
        // again, which leaves fewer ties than asked for.
        const auto [i, j] = pairs[order[k] - 1];
        graph(i, j) = graph(j, i) = 1;
    }
    return graph;
}

}  // namespace kovalt
