#pragma once

#include "base/random.h"

namespace kovalt {

// The generators beside the system's. Like it they last for the whole run of the program, and their streams are fixed
// bit for bit. Rounding to single precision can make a value exactly 1.

/// A run's seed variable. A negative one restarts the generator at the first draw, so a run passes the user's seed
/// negated; any other continues the sequence where an earlier run left it.
class Seed {
public:
    explicit Seed(int value) : value_(value) {}

    bool restarts() const { return value_ < 0; }
    /// The value, which is then used up.
    int take() {
        const int value = value_;
        value_ = 1;
        return value;
    }

private:
    int value_;
};

/// The shared system generator through a shuffling table of 97 ("Improving a poor random number generator", ACM
/// Transactions on Mathematical Software 2, 1976). A restart seeds it. If it was never started, it starts from the
/// clock.
float ShuffledSystemRandom(Seed& seed);
/// Three small congruential generators: two make the value and the third shuffles.
float CombinedCongruentialRandom(Seed& seed);

// The subtractive generator (The Art of Computer Programming, volume 2, section 3.6) exists twice. Until its first
// restart it gives only 0.

/// The first instance.
float SeededSubtractiveRandom(Seed& seed);
/// The first instance too, which starts from the clock if it was never started and the seed does not restart it.
float ClockStartedSubtractiveRandom(Seed& seed);
/// The first instance too, which the first call of a program run restarts from a built-in seed.
float NextSubtractiveRandom();
/// Restarts the first instance as the (negative) seed of a restart would, without a draw; NextSubtractiveRandom then
/// continues from here rather than from its built-in seed.
void RestartSubtractiveRandom(int seed);
/// From NextSubtractiveRandom, both ends included. Draws nothing and gives low when high is not above it.
int RandomIntBetween(int low, int high);
/// The first instance for the deviates, which would wait for ever on a stream of zeros: one that was never started
/// starts from the built-in seed.
double uniform_deviate(Seed& seed);

/// The second instance.
float SubtractiveRandom(Seed& seed);
/// Like RandomIntBetween, but rounding towards 0.
int RandomIntInRange(Seed& seed, int low, int high);

/// Puts all generators, the system's too, into the state in which the program starts.
void reset_generators();

/// A system generator, the shared one unless another is given, started from a user's seed.
class systemrng {
public:
    explicit systemrng(int seed, SystemGenerator& generator = system_generator) : generator_(&generator) {
        reset(seed);
    }

    /// Seeds above 53125 all count as that one; a negative one loses its sign.
    void reset(int seed);
    std::uint32_t seed() const { return seed_; }

    double value() { return generator_->real(); }
    /// The generator that it seeded, which the shuffles draw from.
    SystemGenerator& stream() const { return *generator_; }
    /// From the subtractive generator, and so not governed by the seed.
    int intvalue(int low, int high) { return RandomIntBetween(low, high); }

private:
    SystemGenerator* generator_;
    std::uint32_t seed_ = 0;
};

}  // namespace kovalt
