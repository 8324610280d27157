#pragma once

#include <cstdint>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// The random starts of the partition searches. Each draws from the system generator it is
// given, so that a run repeats from its seed and leaves the generator where the draws left it.

/// A run's random series: the generator set to the user's seed once, and moved on by 31 before each further start.
class SeriesSeed {
public:
    SeriesSeed(SystemGenerator& generator, int seed);
    void next_start() const;
    SystemGenerator& generator() const { return *generator_; }

private:
    SystemGenerator* generator_;
};

/// How a random start puts the nodes into classes 1..k.
enum class RandomStart {
    /// Class 1 + a random whole number below k for each node, in node order.
    each_node,
    /// Class 1 + the whole part of k times a uniform number for each node, in node order.
    uniform,
    /// Every node in class 1, then one random node put into each class 2..k in turn, a later class taking the node of
    /// an earlier one that draws it again.
    scattered,
};

/// n draws of the kind asked for (k - 1 for `scattered`).
[[nodiscard]] tivec random_start(RandomStart kind, int n, int k, SystemGenerator& generator);

/// The start that the seeded searches draw, and replace, before their seeds: `RandomStart::each_node`.
[[nodiscard]] inline tivec random_blocks(int n, int k, SystemGenerator& generator) {
    return random_start(RandomStart::each_node, n, k, generator);
}

}  // namespace kovalt
