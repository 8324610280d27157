/*
 * Compares add_repeatedly with a plain loop of additions and requires the same double, down to the
 * sign of zero. A table of chosen cases covers the awkward roundings, and 300 random ones with a
 * fixed seed follow. The loop is the yardstick because the rounding of each step matters: a single
 * multiplication can give another result.
 */
#include "base/repeated_sum.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

namespace kovalt::test {
namespace {

double added_one_by_one(double sum, double term, std::int64_t times) {
    for (std::int64_t t = 0; t < times; ++t) sum += term;
    return sum;
}

// The sign is compared apart because 0.0 equals -0.0, and NaN has its own branch because it equals
// nothing, itself included.
void expect_bits(double expected, double found, const char* what) {
    EXPECT_EQ(std::signbit(expected), std::signbit(found)) << what;
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(found)) << what;
    } else {
        EXPECT_EQ(expected, found) << what << ": " << expected - found;
    }
}

// Runs that stay within a binade, cross many of them upwards or downwards, pass through 0, round every addition to
// even, or reach the binade's edge, all as the additions one by one give them.
TEST(AddRepeatedly, GivesTheSumOfTheAdditionsOneByOne) {
    // Doubles just above 1 lie 2^-52 apart, so this is half a step and adding it to 1 is an exact
    // tie.
    const double half_unit_of_one = std::ldexp(1.0, -53);
    struct Case {
        const char* what;
        double sum, term;
        std::int64_t times;
    };
    // With h for the half unit, 1 + 2h rises once to 1 + 4h, and each later h is a tie that rounds
    // back. From 1, adding 3h rounds up to 4h each time. Beside 1e20 a term of 1 vanishes, as
    // doubles there lie 16384 apart.
    const Case cases[] = {
        {"from 0", 0, 0.1, 1'000'000},
        {"whole numbers", 0, 1, 3'000'000},
        {"a tenth, then a third", 1e6, 1.0 / 3, 400'000},
        {"shrinking through 0", 5, -0.3, 100'000},
        {"ties to even from an odd sum", 1 + 2 * half_unit_of_one, half_unit_of_one, 1000},
        {"ties to even from an even sum", 1, 3 * half_unit_of_one, 1000},
        {"a term that vanishes beside the sum", 1e20, 1, 10'000},
        {"up to a binade's edge", 2 - 80 * half_unit_of_one, 1.5 * half_unit_of_one, 100},
        {"down across a binade's edge", 1 + 80 * half_unit_of_one, -1.2 * half_unit_of_one, 100},
        {"a negative sum growing", -0.0, -0.7, 250'000},
        {"zero terms on -0", -0.0, 0.0, 5},
        {"-0 terms on -0", -0.0, -0.0, 5},
        {"subnormal terms", 0, DBL_MIN / 1024, 3000},
        {"near the subnormals", 0, DBL_MIN / 3, 3000},
        {"overflowing", DBL_MAX / 2, DBL_MAX / 8, 10},
        {"infinite terms", 1, std::numeric_limits<double>::infinity(), 4},
        {"once", 3, 0.1, 1},
        {"never", 3, 0.1, 0},
    };
    for (const Case& c : cases)
        expect_bits(added_one_by_one(c.sum, c.term, c.times), add_repeatedly(c.sum, c.term, c.times), c.what);

    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> magnitude(-30, 30);
    // The upper limit keeps the loop of single additions quick; a count of 0 can occur too.
    std::uniform_int_distribution<std::int64_t> count(0, 20'000);
    for (int trial = 0; trial < 300; ++trial) {
        // A third of the trials start from zero, and those whose number divides by 15 start from
        // -0.0. The divisors 3, 5 and 7 share no factor, so zero starts and both signs of sum and
        // term meet in all combinations.
        const double sum = (trial % 3 == 0 ? 0 : std::exp2(magnitude(random))) * (trial % 5 == 0 ? -1 : 1);
        const double term = std::exp2(magnitude(random)) * (trial % 7 < 3 ? -1 : 1);
        const std::int64_t times = count(random);
        expect_bits(added_one_by_one(sum, term, times), add_repeatedly(sum, term, times), "random");
    }
}

}  // namespace
}  // namespace kovalt::test
