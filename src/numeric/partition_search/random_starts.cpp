#include "numeric/partition_search/random_starts.h"

#include "base/random.h"

namespace kovalt {

SeriesSeed::SeriesSeed(std::uint32_t& generator, int seed) : generator_(&generator) {
    generator = static_cast<std::uint32_t>(seed);
}

void SeriesSeed::next_start() const { *generator_ += 31; }

tivec random_start(RandomStart kind, int n, int k, std::uint32_t& generator) {
    tivec blocks(n);
    switch (kind) {
        case RandomStart::each_node:
            for (int& block : blocks) block = random_below(generator, k) + 1;
            break;
        case RandomStart::uniform:
            for (int& block : blocks) block = static_cast<int>(random_fraction(generator) * k) + 1;
            break;
        case RandomStart::scattered:
            blocks.fill(1);
            for (int c = 2; c <= k; ++c) blocks[random_below(generator, n) + 1] = c;
            break;
    }
    return blocks;
}

}  // namespace kovalt
