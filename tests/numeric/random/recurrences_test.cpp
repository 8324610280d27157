/*
 * Checks random generators, shuffles and deviates against references that start from the same
 * seed. Lcg mirrors the state in RandSeed, Subtractive, Shuffled and Combined hold tables of their
 * own, and Deviates builds on Subtractive. Comparisons are exact, so a reference has to take as
 * many draws, in the same order, and round to float at the same points; one extra draw shifts
 * whatever follows. A negative seed starts a table generator, which then sets the seed to 1 so
 * that later calls continue.
 */
#include <cmath>
#include <cstdint>

#include "core/shuffle.h"
#include "numeric/linear/math_pack.h"
#include "numeric/random/distributions.h"
#include "numeric/random/permutations.h"
#include "support/matrices.h"

// Each generator written out once more from its recurrence, in plain 32-bit arithmetic with tables from 1, and
// compared with the suite's draw for draw.

namespace kovalt::test {
namespace {

struct Lcg {
    std::uint32_t seed = 0;

    std::uint32_t advance() { return seed = seed * 134775813u + 1u; }
    // The high half of the 64-bit product lies in 0 to n - 1: a state of 2^31 with n = 6 gives 3.
    // The state advances even for n = 1, where the result can only be 0.
    int below(int n) { return static_cast<int>((std::uint64_t{advance()} * static_cast<std::uint32_t>(n)) >> 32); }
    double real() { return advance() / 4294967296.0; }
};

// Subtractive generator with a lagged table in ma[1] to ma[55]; ma[0] is unused. Both indexes
// advance before use, so the first draw after a start subtracts ma[32] from ma[1] and stores the
// result in ma[1].
struct Subtractive {
    int ma[56] = {};
    int inext = 0, inextp = 0;

    float draw(int& s) {
        if (s < 0) {
            // The remainder keeps the sign of the dividend: seed -161803397 gives 1, and
            // -200000000 gives -38196602.
            int mj = (s + 161803398) % 1000000000;
            ma[55] = mj;
            int mk = 1;
            for (int i = 1; i <= 54; ++i) {
                // 21 and 55 have no common factor, so positions 1 to 54 are filled once each, in
                // the order 21, 42, 8 and so on.
                const int ii = (21 * i) % 55;
                ma[ii] = mk;
                int t = mj - mk;
                if (t < 0) t += 1000000000;
                mj = ma[ii];
                mk = t;
            }
            for (int k = 1; k <= 4; ++k) {
                for (int i = 1; i <= 55; ++i) {
                    // The update is in place: from i = 25, whose partner is ma[1], the partner has
                    // already changed in this pass.
                    ma[i] -= ma[1 + (i + 30) % 55];
                    if (ma[i] < 0) ma[i] += 1000000000;
                }
            }
            inext = 0;
            inextp = 31;
            s = 1;
        }
        if (++inext == 56) inext = 1;
        if (++inextp == 56) inextp = 1;
        int mj = ma[inext] - ma[inextp];
        if (mj < 0) mj += 1000000000;
        ma[inext] = mj;
        // Rounding to float can give exactly 1, as for mj = 999999999, so code that turns a draw
        // into an index has to cap it.
        return static_cast<float>(mj * 1e-9);
    }
};

struct Shuffled {
    float v[98] = {};
    float y = 0;

    float draw(int& seed, Lcg& lcg) {
        if (seed < 0) {
            lcg.seed = static_cast<std::uint32_t>(-seed);
            seed = 1;
            // A start discards 97 draws, fills the table with the next 97 and takes one more to
            // choose the first slot.
            for (int j = 1; j <= 97; ++j) y = static_cast<float>(lcg.real());
            for (int j = 1; j <= 97; ++j) v[j] = static_cast<float>(lcg.real());
            y = static_cast<float>(lcg.real());
        }
        // The value left in y picks the slot: 0.5 gives 48.5 and so slot 49. The slot is read
        // before its refill.
        const int j = static_cast<int>(97 * double{y}) + 1;
        const float result = v[j];
        y = v[j];
        v[j] = static_cast<float>(lcg.real());
        return result;
    }
};

struct Combined {
    int ix1 = 0, ix2 = 0, ix3 = 0;
    float r[98] = {};

    float draw(int& seed) {
        if (seed < 0) {
            ix1 = (54773 - seed) % 259200;
            ix1 = (7141 * ix1 + 54773) % 259200;
            ix2 = ix1 % 134456;
            ix1 = (7141 * ix1 + 54773) % 259200;
            ix3 = ix1 % 243000;
            for (int j = 1; j <= 97; ++j) {
                // The products fit in an int: 7141 * 259199 + 54773 is 1850994832. The second
                // generator adds less than one step of the first, which supplies the finer digits.
                ix1 = (7141 * ix1 + 54773) % 259200;
                ix2 = (8121 * ix2 + 28411) % 134456;
                r[j] = static_cast<float>((ix1 + ix2 * 7.4373773e-6) * 3.8580247e-6);
            }
            seed = 1;
        }
        ix1 = (7141 * ix1 + 54773) % 259200;
        ix2 = (8121 * ix2 + 28411) % 134456;
        ix3 = (4561 * ix3 + 51349) % 243000;
        // ix3 is below 243000, so the division gives 0 to 96 and j stays within 1 to 97.
        const int j = 1 + (97 * ix3) / 243000;
        const float result = r[j];
        r[j] = static_cast<float>((ix1 + ix2 * 7.4373773e-6) * 3.8580247e-6);
        return result;
    }
};

// The generators keep state between calls, so it is reset on both sides of a test; the tests below
// count on the built-in seed being unused when they begin.
class Recurrences : public testing::Test {
protected:
    Recurrences() { reset_generators(); }
    ~Recurrences() override { reset_generators(); }
};

TEST_F(Recurrences, OfTheGenerators) {
    // The last two seeds lie on either side of 161803398, where the subtractive starting value
    // changes sign.
    for (const int user_seed : {1, 77, 32767, 161803397, 200000000}) {
        Lcg lcg;
        Shuffled shuffled;
        Combined combined;
        // The two subtractive functions are called in turn with equal seeds, so they would fail
        // here if they shared one state.
        Subtractive first, second;
        int s1 = -user_seed, s2 = -user_seed, s3 = -user_seed, s4 = -user_seed;
        Seed t1(-user_seed), t2(-user_seed), t3(-user_seed), t4(-user_seed);
        for (int k = 0; k < 3000; ++k) {
            ASSERT_EQ(ShuffledSystemRandom(t1), shuffled.draw(s1, lcg)) << user_seed << " " << k;
            // The returned float drops low bits of the state, so the state is compared as well.
            ASSERT_EQ(RandSeed, lcg.seed);
            ASSERT_EQ(CombinedCongruentialRandom(t2), combined.draw(s2)) << user_seed << " " << k;
            ASSERT_EQ(SeededSubtractiveRandom(t3), first.draw(s3)) << user_seed << " " << k;
            ASSERT_EQ(SubtractiveRandom(t4), second.draw(s4)) << user_seed << " " << k;
        }
    }

    Lcg lcg{.seed = 12345};
    RandSeed = 12345;
    for (int k = 0; k < 1000; ++k) {
        ASSERT_EQ(SystemRandom(k + 1), lcg.below(k + 1));
        ASSERT_EQ(SystemRandomReal(), lcg.real());
        ASSERT_EQ(SystemRandomInRange(-3, k), -3 + lcg.below(k + 4));
    }

    // The built-in seed starts the first instance on first use, and a seeded restart takes it over.
    reset_generators();
    Subtractive reference;
    int builtin = -3267;
    for (int k = 0; k < 500; ++k) {
        const int high = 1 + k % 40;
        // From -1 to high there are high + 2 values. With high = 1, a draw of 0.5 gives floor(0.5)
        // = 0, and a draw of 1 would give 2 without the cap.
        const int expected = std::min(static_cast<int>(std::floor(reference.draw(builtin) * (high + 2.0) - 1)), high);
        ASSERT_EQ(RandomIntBetween(-1, high), expected);
    }
    Seed restart(-9);
    int s = -9;
    SeededSubtractiveRandom(restart);
    reference.draw(s);
    // builtin became 1 at its first draw, so passing it continues the stream that was restarted
    // with -9.
    for (int k = 0; k < 100; ++k) ASSERT_EQ(NextSubtractiveRandom(), reference.draw(builtin));
}

TEST_F(Recurrences, OfTheShuffles) {
    constexpr int n = 23;
    Lcg lcg{.seed = 4242};
    RandSeed = 4242;
    tivec any_position = one2n(n), later_position = one2n(n), fresh(n), by_generator = one2n(n);
    std::vector<int> a(n + 1), b(n + 1), c(n + 1), d(n + 1);
    for (int i = 1; i <= n; ++i) a[i] = b[i] = d[i] = i;
    for (int round = 0; round < 50; ++round) {
        ShuffleTvec(any_position);
        for (int i = 1; i <= n; ++i) std::swap(a[i], a[lcg.below(n) + 1]);
        randomlypermute(later_position);
        // At i = n nothing moves, but below(1) still advances the state, and the next shuffle
        // depends on that.
        for (int i = 1; i <= n; ++i) std::swap(b[i], b[i + lcg.below(n - i + 1)]);
        RandomPermutationVector(fresh);
        for (int i = 1; i <= n; ++i) c[i] = i;
        for (int i = 1; i <= n; ++i) std::swap(c[i], c[lcg.below(n) + 1]);
        // The seed is at least 1, since 0 would give the identity. Making the generator changes
        // RandSeed, so the reference copies the state only afterwards.
        const systemrng generator(static_cast<int>(RandSeed % 53124) + 1);
        lcg.seed = RandSeed;
        ShuffleVector(by_generator, generator);
        for (int i = 1; i <= n; ++i) std::swap(d[i], d[static_cast<int>(i + lcg.real() * (n - i + 1))]);
        for (int i = 1; i <= n; ++i) {
            ASSERT_EQ(any_position[i], a[i]) << round;
            ASSERT_EQ(later_position[i], b[i]) << round;
            ASSERT_EQ(fresh[i], c[i]) << round;
            ASSERT_EQ(by_generator[i], d[i]) << round;
        }
    }

    // Seed 0 gives the identity to the shuffles that read RandSeed, and to a generator made with 0, but not to the
    // QAP shuffle.
    RandSeed = 0;
    // The input is out of order, which shows that the identity is written over it.
    tivec v{3, 1, 2};
    ShuffleTvec(v);
    EXPECT_EQ(v, (tivec{1, 2, 3}));
    v = {3, 1, 2};
    ShuffleVector(v, systemrng(0));
    EXPECT_EQ(v, (tivec{1, 2, 3}));
    RandSeed = 0;
    lcg.seed = 0;
    v = one2n(6);
    randomlypermute(v);
    std::vector<int> e{0, 1, 2, 3, 4, 5, 6};
    for (int i = 1; i <= 6; ++i) std::swap(e[i], e[i + lcg.below(6 - i + 1)]);
    EXPECT_EQ(v, (tivec{e[1], e[2], e[3], e[4], e[5], e[6]}));
    EXPECT_EQ(RandSeed, lcg.seed);
}

TEST_F(Recurrences, OfTheSeededGeneratorObject) {
    // Made with a seed, it draws from that seed and from no clock.
    systemrng generator(1234);
    Lcg lcg{.seed = 1234};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(generator.value(), lcg.real());
    generator.reset(-5);
    EXPECT_EQ(generator.seed(), 5u);
    EXPECT_EQ(RandSeed, 5u);
}

TEST_F(Recurrences, OfTheSubtractiveShuffles) {
    tivec v = one2n(17);
    std::vector<int> a(18);
    for (int i = 1; i <= 17; ++i) a[i] = i;
    Subtractive reference;
    int builtin = -3267;
    for (int round = 0; round < 20; ++round) {
        ShuffleSivector(v);
        for (int i = 1; i < 17; ++i) {  // the last position draws nothing
            // At i = 16 two positions remain: a draw of 0.7 gives floor(17.4) = 17, and a draw of
            // 1 gives 18, which is capped.
            const int j = std::min(static_cast<int>(std::floor(reference.draw(builtin) * (17 - i + 1.0) + i)), 17);
            std::swap(a[i], a[j]);
        }
        for (int i = 1; i <= 17; ++i) ASSERT_EQ(v[i], a[i]) << round;
    }

    // PermuteVec restarts the second instance from the seed it is given, or from one drawn from RandSeed for 0.
    const TVec values{10, 20, 30, 40, 50, 60, 70};
    for (const int seed : {-31, 0}) {
        RandSeed = 99;
        Lcg lcg{.seed = 99};
        // From 99 the next state is 457903600, so below(32767) is 3493 and the restart uses -3493.
        int s = seed != 0 ? seed : -lcg.below(32767);
        Subtractive second;
        std::vector<double> dest(7);
        for (int k = 0; k < 7; ++k) {
            // The copy is shuffled as it grows: the value at j moves to the new end k and the next
            // value takes its place, so 10 becomes 20, 10 when j = 0 at k = 1. The first value
            // takes no draw.
            const int j = k == 0 ? 0 : std::min(static_cast<int>(second.draw(s) * (k + 1.0)), k);
            if (j != k) dest[k] = dest[j];
            dest[j] = values[k + 1];
        }
        const TVec permuted = PermuteVec(values, seed);
        for (int k = 0; k < 7; ++k) ASSERT_EQ(permuted[k + 1], dest[k]) << seed;
    }
}

// Logarithm of the gamma function for positive xx, so n + 1 gives log n!. x starts one below xx,
// and the series divides by xx up to xx + 5.
double reference_log_gamma(double xx) {
    double x = xx - 1;
    double t = x + 5.5;
    t = (x + 0.5) * std::log(t) - t;
    double ser = 1;
    for (const double c : {76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003, -0.00000536382}) {
        x = x + 1;
        ser = ser + c / x;
    }
    return t + std::log(2.50662827465 * ser);
}

/// The deviates, on a reference subtractive stream.
struct Deviates {
    Subtractive stream;
    int seed;
    bool saved = false;
    double spare = 0;

    double u() { return stream.draw(seed); }

    // Polar method: a point inside the unit circle yields two deviates. The one from w2 is
    // returned, and the one from w1 is kept for the next call, which then draws nothing.
    double normal() {
        // This comes before the test of saved, or a restart would first hand out a value of the
        // old stream.
        if (seed < 0) saved = false;
        if (saved) {
            saved = false;
            return spare;
        }
        double w1, w2, r;
        // The centre is rejected too, because log(r) / r is not finite there.
        do {
            w1 = 2 * u() - 1;
            w2 = 2 * u() - 1;
            r = w1 * w1 + w2 * w2;
        } while (r >= 1 || r == 0);
        const double fac = std::sqrt(-2 * std::log(r) / r);
        spare = w1 * fac;
        saved = true;
        return w2 * fac;
    }

    double exponential() {
        double x;
        do x = u();
        while (x == 0);
        return -std::log(x);
    }

    double gamma(int order) {
        if (order < 6) {
            double x = 1;
            for (int j = 0; j < order; ++j) {
                double y;
                do y = u();
                while (y == 0);
                x *= y;
            }
            return -std::log(x);
        }
        for (;;) {
            // A point in the circle gives the tangent y of a random angle, and from it a candidate
            // x spread around order - 1.
            const double w1 = 2 * u() - 1;
            const double w2 = 2 * u() - 1;
            if (w1 * w1 + w2 * w2 > 1) continue;
            const double y = w2 / w1;
            const double am = order - 1;
            const double s = std::sqrt(2 * am + 1);
            const double x = s * y + am;
            if (x <= 0) continue;
            const double e = (1 + y * y) * std::exp(am * std::log(x / am) - s * y);
            // This draw is taken only for a positive x; taking it earlier would shift the stream.
            if (e >= u()) return x;
        }
    }

    double poisson(double mean) {
        constexpr double pi = 3.141592654;
        if (mean < 12) {
            const double g = std::exp(-mean);
            // The count ends one below the number of draws. For mean 3.5, g is about 0.0302; draws
            // of 0.5, 0.2 and 0.3 bring t to 0.03, so the result is 2.
            double em = -1, t = 1;
            do {
                em += 1;
                t *= u();
            } while (t > g);
            return em;
        }
        const double sq = std::sqrt(2 * mean), alxm = std::log(mean);
        const double g = mean * alxm - reference_log_gamma(mean + 1);
        for (;;) {
            double y, em;
            // Negative candidates go before truncation, which would turn -0.4 into 0 and make 0
            // too frequent.
            do {
                const double angle = pi * u();
                y = std::sin(angle) / std::cos(angle);
                em = sq * y + mean;
            } while (em < 0);
            em = std::trunc(em);
            const double t = 0.9 * (1 + y * y) * std::exp(em * alxm - reference_log_gamma(em + 1) - g);
            if (u() <= t) return em;
        }
    }

    double binomial(double pp, int n) {
        constexpr double pi = 3.141592654;
        // The smaller probability is used and the count mirrored at the end: 0.8 becomes 0.2, and
        // 3 of 40 becomes 37.
        const double p = pp <= 0.5 ? pp : 1 - pp;
        const double am = n * p;
        double bnl = 0;
        if (n < 25) {
            for (int i = 1; i <= n; ++i) bnl += p > u();
        } else if (am < 1) {
            const double g = std::exp(-am);
            double t = 1;
            // This stands if the product never falls below g, so the count cannot exceed n.
            bnl = n;
            for (int j = 0; j <= n; ++j) {
                t *= u();
                if (t < g) {
                    bnl = j;
                    break;
                }
            }
        } else {
            const double en = n, oldg = reference_log_gamma(en + 1), pc = 1 - p;
            const double plog = std::log(p), pclog = std::log(pc), sq = std::sqrt(2 * am * pc);
            for (;;) {
                double y, em;
                do {
                    const double angle = pi * u();
                    y = std::sin(angle) / std::cos(angle);
                    em = sq * y + am;
                } while (em < 0 || em >= en + 1);
                em = std::trunc(em);
                const double t = 1.2 * sq * (1 + y * y) *
                                 std::exp(oldg - reference_log_gamma(em + 1) - reference_log_gamma(en - em + 1) +
                                          em * plog + (en - em) * pclog);
                if (u() <= t) {
                    bnl = em;
                    break;
                }
            }
        }
        return p != pp ? n - bnl : bnl;
    }
};

TEST_F(Recurrences, OfTheDeviates) {
    Deviates reference{.seed = -2024};
    Seed seed(-2024);
    for (int k = 0; k < 400; ++k) {
        ASSERT_EQ(NormalDeviate(seed), reference.normal()) << k;
        ASSERT_EQ(ExponentialDeviate(seed), reference.exponential()) << k;
        ASSERT_EQ(GammaDeviate(1 + k % 9, seed), reference.gamma(1 + k % 9)) << k;
        ASSERT_EQ(PoissonDeviate(k % 2 ? 3.5 : 30, seed), reference.poisson(k % 2 ? 3.5 : 30)) << k;
        // In turn these reach the direct count, the rejection with mirrored p, the product of
        // draws (mean 0.6) and the rejection with mean 40.
        for (const auto& [p, n] : {std::pair{0.3, 10}, std::pair{0.8, 40}, std::pair{0.01, 60}, std::pair{0.6, 100}})
            ASSERT_EQ(BinomialDeviate(p, n, seed), reference.binomial(p, n)) << k;
    }
    // An odd number of normal deviates leaves one saved; a restart discards it, so the seed alone decides.
    NormalDeviate(seed);
    Seed again(-7);
    Deviates fresh{.seed = -7};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(NormalDeviate(again), fresh.normal());
}

}  // namespace
}  // namespace kovalt::test
