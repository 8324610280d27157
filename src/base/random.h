#pragma once

#include <cstdint>

namespace kovalt {

// The system generator, a linear congruential one. A published seed must reproduce a published result, so neither
// its arithmetic nor any caller's order of draws may change.

/// Commands store the user's seed here before they draw.
inline std::uint32_t RandSeed = 0;

inline std::uint32_t advance_system_generator() { return RandSeed = RandSeed * 134775813u + 1u; }

/// 0 to n - 1.
inline int SystemRandom(int n) {
    return static_cast<int>(std::uint64_t{advance_system_generator()} * static_cast<std::uint32_t>(n) >> 32);
}

/// From 0 up to, not including, 1.
inline double SystemRandomReal() { return advance_system_generator() * 0x1p-32; }

/// Both ends included.
inline int SystemRandomInRange(int low, int high) { return low + SystemRandom(high - low + 1); }

/// Draws nothing when p is 1 or more.
inline bool BernoulliTrial(float p) { return p >= 1 || p >= SystemRandomReal(); }

/// Seeds from the clock.
void SystemRandomize();

}  // namespace kovalt
