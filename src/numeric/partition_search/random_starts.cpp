/*
 * Seeds the caller's generator and draws starting partitions from it, so the order of calls
 * decides what each start gets.
 */
#include "numeric/partition_search/random_starts.h"

#include "base/random.h"

namespace kovalt {

SeriesSeed::SeriesSeed(SystemGenerator& generator, int seed) : generator_(&generator) {
    generator.seed(static_cast<std::uint32_t>(seed));
}

// Seeds from the present state, so the next start also depends on how many draws were made since
// the last one.
void SeriesSeed::next_start() const { generator_->seed(generator_->state() + 31); }

tivec random_start(RandomStart kind, int n, int k, SystemGenerator& generator) {
    tivec blocks(n);
    switch (kind) {
        case RandomStart::each_node:
            for (int& block : blocks) block = generator.below(k) + 1;
            break;
        case RandomStart::uniform:
            for (int& block : blocks) block = static_cast<int>(generator.real() * k) + 1;
            break;
        case RandomStart::scattered:
            blocks.fill(1);
            // Drawing the same node for classes 2 and 3 leaves class 2 empty.
            for (int c = 2; c <= k; ++c) blocks[generator.below(n) + 1] = c;
            break;
    }
    return blocks;
}

}  // namespace kovalt
