/*
 * Puts vectors in random order in place, with draws from the generator passed in. The number,
 * range and sequence of the draws decide the result for a seed, so a change to any of them changes
 * the orders that a seed gives.
 */
#include "core/shuffle.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

#include "core/sorting.h"

namespace kovalt {

void swap_each_with_any(tivec& v, SystemGenerator& generator) {
    for (int i = 1; i <= v.n(); ++i) v.swap(i, random_position(v, generator));
}

void swap_each_with_any_once_seeded(tivec& v, SystemGenerator& generator) {
    if (generator.unseeded()) {
        // Whatever v held is replaced, and no draw is made.
        std::iota(v.begin(), v.end(), 1);
        return;
    }
    swap_each_with_any(v, generator);
}

void swap_each_with_later(tivec& v, SystemGenerator& generator) {
    // The draws of a block are made at once, none waiting for the one before, and then taken in their order.
    std::array<std::uint32_t, 256> states;
    const int n = v.n();
    for (int i = 1; i <= n;) {
        // The last block may be short: 300 positions take blocks of 256 and 44.
        const auto count = std::min(states.size(), static_cast<std::size_t>(n - i + 1));
        generator.fill(std::span(states).first(count));
        // The range shrinks as i advances, until the last position can only be exchanged with
        // itself.
        for (std::size_t k = 0; k < count; ++k, ++i) v.swap(i, i + SystemGenerator::below(states[k], n - i + 1));
    }
}

void swap_each_with_earlier(tivec& v, SystemGenerator& generator) {
    // Stops at 2, as position 1 has no earlier partner and would only use up a draw.
    for (int i = v.n(); i >= 2; --i) v.swap(i, generator.between(1, i));
}

void sort_by_random_keys(tivec& permutation, SystemGenerator& generator) {
    tdvec keys(permutation.n());
    std::ranges::generate(keys, [&] { return generator.real(); });
    // Keys are looked up by the values in permutation, which must therefore lie in 1..n.
    sortby(permutation, keys, Order::descending);
}

int random_position(const tivec& v, SystemGenerator& generator) { return generator.between(1, v.n()); }

void randomlypermutenodes(tmat& m) {
    m.rdsl.allocsize(m.calcn());
    ShuffleTvec(m.rdsl);
}

}  // namespace kovalt
