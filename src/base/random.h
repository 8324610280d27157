#pragma once

#include <cstdint>
#include <span>

namespace kovalt {

// The system generator, a linear congruential one. A published seed must reproduce a published result, so neither
// its arithmetic nor any caller's order of draws may change.

/// One stream of the system generator. A kernel draws from the one it is given; the commands share
/// `system_generator`, whose state carries from one command to the next.
class SystemGenerator {
public:
    constexpr SystemGenerator() = default;
    constexpr explicit SystemGenerator(std::uint32_t seed) : state_(seed) {}

    void seed(std::uint32_t seed) { state_ = seed; }
    /// From the clock.
    void randomize();
    std::uint32_t state() const { return state_; }
    /// The state 0, in which some shuffles give 1..n.
    bool unseeded() const { return state_ == 0; }

    static constexpr std::uint32_t multiplier = 134775813u, increment = 1u;

    std::uint32_t advance() { return state_ = state_ * multiplier + increment; }
    /// The next states, those advance() gives one after another, made as several interleaved streams.
    void fill(std::span<std::uint32_t> states);
    /// 0 to n - 1.
    int below(int n) { return below(advance(), n); }
    /// What below(n) gives when advance() gives `state`.
    static int below(std::uint32_t state, int n) {
        return static_cast<int>(std::uint64_t{state} * static_cast<std::uint32_t>(n) >> 32);
    }
    /// From 0 up to, not including, 1.
    double real() { return advance() * 0x1p-32; }
    /// Both ends included.
    int between(int low, int high) { return low + below(high - low + 1); }
    /// Draws nothing when p is 1 or more.
    bool bernoulli(float p) { return p >= 1 || p >= real(); }

    /// The state as a variable, for the older code that sets it directly.
    constexpr std::uint32_t& state_word() { return state_; }

private:
    std::uint32_t state_ = 0;
};

inline constinit SystemGenerator system_generator;

/// The shared generator's state. Older commands store the user's seed here before they draw.
inline constinit std::uint32_t& RandSeed = system_generator.state_word();

// The older faces of the shared generator.

inline std::uint32_t advance_system_generator() { return system_generator.advance(); }
/// 0 to n - 1.
inline int SystemRandom(int n) { return system_generator.below(n); }
/// From 0 up to, not including, 1.
inline double SystemRandomReal() { return system_generator.real(); }
/// Both ends included.
inline int SystemRandomInRange(int low, int high) { return system_generator.between(low, high); }
/// Draws nothing when p is 1 or more.
inline bool BernoulliTrial(float p) { return system_generator.bernoulli(p); }
/// Seeds from the clock.
inline void SystemRandomize() { system_generator.randomize(); }

}  // namespace kovalt
