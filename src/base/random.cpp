#include "base/random.h"

#include <algorithm>

#include "platform/clock.h"

namespace kovalt {

void SystemGenerator::randomize() { state_ = clock_seed(); }

void SystemGenerator::fill(std::span<std::uint32_t> states) {
    // Each step waits for the one before; eight streams, each eight steps apart, keep the processor busy.
    constexpr std::size_t streams = 8;
    struct Step {
        std::uint32_t multiplier, increment;
    };
    constexpr Step eight_steps = [] {
        Step step{1, 0};
        for (std::size_t k = 0; k < streams; ++k)
            step = {step.multiplier * multiplier, step.increment * multiplier + increment};
        return step;
    }();
    const std::size_t first = std::min(streams, states.size());
    for (std::size_t k = 0; k < first; ++k) states[k] = advance();
    for (std::size_t k = first; k < states.size(); ++k)
        states[k] = states[k - streams] * eight_steps.multiplier + eight_steps.increment;
    if (!states.empty()) state_ = states.back();
}

}  // namespace kovalt
