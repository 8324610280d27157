#pragma once

#include <cstdint>

namespace kovalt {

// The system generator, a linear congruential one. A published seed must reproduce a published result, so neither
// its arithmetic nor any caller's order of draws may change.

/// Commands store the user's seed here before they draw.
inline std::uint32_t RandSeed = 0;

/// One step of a generator of this kind whose state is given; the system's state is RandSeed.
inline std::uint32_t advance_generator(std::uint32_t& state) { return state = state * 134775813u + 1u; }
inline std::uint32_t advance_system_generator() { return advance_generator(RandSeed); }

/// 0 to n - 1, from the state given.
inline int random_below(std::uint32_t& state, int n) {
    return static_cast<int>(std::uint64_t{advance_generator(state)} * static_cast<std::uint32_t>(n) >> 32);
}
/// 0 to n - 1.
inline int SystemRandom(int n) { return random_below(RandSeed, n); }

/// From 0 up to, not including, 1, from the state given.
inline double random_fraction(std::uint32_t& state) { return advance_generator(state) * 0x1p-32; }
/// From 0 up to, not including, 1.
inline double SystemRandomReal() { return random_fraction(RandSeed); }

/// Both ends included.
inline int SystemRandomInRange(int low, int high) { return low + SystemRandom(high - low + 1); }

/// Draws nothing when p is 1 or more.
inline bool BernoulliTrial(float p) { return p >= 1 || p >= SystemRandomReal(); }

/// Seeds from the clock.
void SystemRandomize();

}  // namespace kovalt
