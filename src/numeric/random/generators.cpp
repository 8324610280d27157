/*
 * Keeps the uniform generators in one static object and derives whole numbers in a range from
 * them. A caller's Seed says only whether to restart and from what number; the position in the
 * stream belongs to the generator, so callers with different Seeds continue the same stream. The
 * first subtractive generator serves the deviates, NextSubtractiveRandom and RandomIntBetween,
 * while the second serves SubtractiveRandom and RandomIntInRange. The shuffled generator draws on
 * the system generator, so other draws from that one alter its stream too.
 */
#include "numeric/random/generators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "numeric/random/distributions.h"
#include "platform/clock.h"

namespace kovalt {
namespace {

constexpr int table_size = 97;
using ShuffleTable = std::array<float, table_size>;

class ShuffledGenerator {
public:
    float draw(Seed& seed) {
        // Negating after the conversion to unsigned turns -5 into 5 and cannot overflow, even for
        // the lowest int.
        if (seed.restarts()) restart(-static_cast<std::uint32_t>(seed.take()));
        if (!started_) restart(clock_seed());
        // The previous result picks the slot, 0.5 giving slot 48. A value rounded up to 1 would
        // give 97, one past the end.
        const int slot = std::min(static_cast<int>(double{last_} * table_size), table_size - 1);
        return last_ = std::exchange(table_[slot], fresh());
    }

private:
    static float fresh() { return static_cast<float>(system_generator.real()); }

    void restart(std::uint32_t seed) {
        system_generator.seed(seed);
        // These draws are discarded before the table is filled; leaving them out would change the
        // whole stream.
        for (int i = 0; i < table_size; ++i) fresh();
        std::ranges::generate(table_, fresh);
        last_ = fresh();
        started_ = true;
    }

    ShuffleTable table_{};
    float last_ = 0;
    bool started_ = false;
};

template <int Modulus, int Multiplier, int Increment>
struct Congruential {
    static constexpr int modulus = Modulus;
    static constexpr int increment = Increment;
    int state = 0;

    // With a state below the modulus the product fits an int for the moduli used here; the
    // largest, 7141 * 259199 + 54773, is about 1.85E9.
    int next() { return state = (Multiplier * state + Increment) % Modulus; }
};

class CombinedGenerator {
public:
    float draw(Seed& seed) {
        if (seed.restarts()) restart(seed.take());
        // A picker state below 243000 keeps the slot at 96 or less; 121500 gives 48.
        const int slot = table_size * picker_.next() / picker_.modulus;
        return std::exchange(table_[slot], fresh());
    }

private:
    // The factors are the reciprocals of the moduli to eight digits, and the stream depends on exactly these.
    float fresh() { return static_cast<float>((coarse_.next() + fine_.next() * 7.4373773e-6) * 3.8580247e-6); }

    // The coarse generator is seeded first because its next two numbers seed the other two.
    // Filling the table then advances the coarse and fine generators, so this order is part of the
    // stream.
    void restart(std::int64_t seed) {
        coarse_.state = static_cast<int>((coarse_.increment - seed) % coarse_.modulus);
        fine_.state = coarse_.next() % fine_.modulus;
        picker_.state = coarse_.next() % picker_.modulus;
        std::ranges::generate(table_, [&] { return fresh(); });
    }

    Congruential<259200, 7141, 54773> coarse_;
    Congruential<134456, 8121, 28411> fine_;
    Congruential<243000, 4561, 51349> picker_;
    ShuffleTable table_{};
};

class SubtractiveGenerator {
public:
    float draw(Seed& seed) {
        if (seed.restarts()) restart(seed.take());
        // The largest entry, 999999999, rounds to exactly 1 as a float, so callers must allow for
        // both 0 and 1.
        return static_cast<float>(step() * 1e-9);
    }

    bool has_started() const { return started_; }

    void restart(int seed) {
        // In 64 bits, because a large seed plus this constant exceeds an int.
        const std::int64_t offset = std::int64_t{seed} + 161'803'398;
        fill(offset % modulus);
        if (std::ranges::any_of(table_, [](std::int64_t x) { return x < 0 || x >= modulus; }))
            fill((offset % modulus + modulus) % modulus);
        next_ = 0;
        started_ = true;
    }

private:
    static constexpr int modulus = 1'000'000'000;
    static constexpr int long_lag = 55;
    static constexpr int short_lag = 24;

    std::int64_t step() {
        std::int64_t& entry = table_[next_];
        // The entry replaced is 55 steps old and the one subtracted 24 steps old, which lies 31
        // places ahead in the ring: at next_ = 0 it is table_[31].
        entry -= table_[(next_ + long_lag - short_lag) % long_lag];
        if (entry < 0) entry += modulus;
        next_ = (next_ + 1) % long_lag;
        return entry;
    }

    // The remainder of a negative number is negative. Beyond -161803398 that can leave entries outside the modulus,
    // which would then return values far outside 0..1; such a seed starts from its positive remainder instead.
    void fill(std::int64_t older) {
        std::int64_t newer = 1;
        table_.back() = older;
        for (int i = 1; i < long_lag; ++i) {
            // As 21 and 55 share no factor, the index visits each slot but the last exactly once,
            // starting with 20, 41 and 7.
            table_[21 * i % long_lag - 1] = newer;
            older = std::exchange(newer, older < newer ? older - newer + modulus : older - newer);
        }
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < long_lag; ++i) {
                // Works in place, so from i = 24 on it subtracts entries already changed in this
                // round.
                table_[i] -= table_[(i + long_lag - short_lag) % long_lag];
                if (table_[i] < 0) table_[i] += modulus;
            }
        }
    }

    std::array<std::int64_t, long_lag> table_{};
    int next_ = 0;
    bool started_ = false;
};

constexpr int builtin_seed = -3267;

struct Generators {
    ShuffledGenerator shuffled;
    CombinedGenerator combined;
    SubtractiveGenerator first;
    SubtractiveGenerator second;
    Seed builtin{builtin_seed};
} generators;

double scaled_to(float u, int low, int high) { return u * (1.0 + high - low) + low; }

}  // namespace

float ShuffledSystemRandom(Seed& seed) { return generators.shuffled.draw(seed); }
float CombinedCongruentialRandom(Seed& seed) { return generators.combined.draw(seed); }
float SeededSubtractiveRandom(Seed& seed) { return generators.first.draw(seed); }
float ClockStartedSubtractiveRandom(Seed& seed) {
    if (!seed.restarts() && !generators.first.has_started()) {
        // The remainder plus 1 lies in 1..999999999, so the negated seed is never 0. The caller's
        // own seed stays unchanged.
        Seed clock(-static_cast<int>(1 + clock_seed() % 999'999'999));
        return SeededSubtractiveRandom(clock);
    }
    return SeededSubtractiveRandom(seed);
}
float NextSubtractiveRandom() { return generators.first.draw(generators.builtin); }
// The built-in seed is used up first; otherwise the next NextSubtractiveRandom would restart from
// it and lose the seed given here.
void RestartSubtractiveRandom(int seed) {
    (void)generators.builtin.take();
    generators.first.restart(seed);
}
float SubtractiveRandom(Seed& seed) { return generators.second.draw(seed); }

double uniform_deviate(Seed& seed) {
    // Replaces the caller's seed, unlike the clock start above, so an unseeded run of deviates
    // repeats.
    if (!seed.restarts() && !generators.first.has_started()) seed = Seed(builtin_seed);
    return SeededSubtractiveRandom(seed);
}

int RandomIntBetween(int low, int high) {
    // An empty or single-valued range returns without a draw and leaves the stream where it was.
    if (low >= high) return low;
    // The floor rounds negative values down, -0.5 to -1, where a bare cast would give 0.
    return static_cast<int>(std::min<double>(std::floor(scaled_to(NextSubtractiveRandom(), low, high)), high));
}

int RandomIntInRange(Seed& seed, int low, int high) {
    if (low >= high) return low;
    return static_cast<int>(std::min<double>(scaled_to(SubtractiveRandom(seed), low, high), high));
}

// All three states must go together: a spare deviate left behind would start the new normal stream
// with a number from the old one.
void reset_generators() {
    generators = {};
    system_generator = {};
    forget_saved_deviate();
}

void systemrng::reset(int seed) {
    // Seeds above 53125 become 53125 and negative ones lose their sign, -7 giving 7; the 64-bit
    // step lets the lowest int be negated.
    seed_ = static_cast<std::uint32_t>(std::abs(std::int64_t{std::min(seed, 53125)}));
    generator_->seed(seed_);
}

}  // namespace kovalt
