#include "numeric/similarity/pair_sums.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace kovalt::pair_sums {
namespace {

struct Pair {
    double x, y;
};

// Negative, tiny and zero values, which the three rules of a tie tell apart.
const std::vector<Pair> mixed{{1, 1}, {-2, 0}, {0.00005, 3}, {0, 0}, {0, -0.5}, {2, 0.0002}, {0, 0}};

template <class Present>
std::array<double, 4> table_of(const std::vector<Pair>& pairs) {
    PresenceTable<double, Present> table;
    for (const auto& [x, y] : pairs) table.add(x, y);
    return {table.both, table.first_only, table.second_only, table.neither};
}

TEST(PresenceTable, EachRuleOfATieSortsThePairs) {
    EXPECT_EQ(table_of<Positive>(mixed), (std::array<double, 4>{3, 0, 0, 4}));
    EXPECT_EQ(table_of<NonZero>(mixed), (std::array<double, 4>{3, 1, 1, 2}));
    EXPECT_EQ(table_of<AtLeastTolerance>(mixed), (std::array<double, 4>{2, 1, 2, 2}));
}

TEST(PresenceTable, CountedPairsEqualAsManySinglePairs) {
    PresenceTable<double, Positive> single, counted;
    for (int k = 0; k < 3; ++k) single.add(1, 0);
    single.add(0, 2);
    single.add(4, 4);
    counted.add_times(1, 0, 3);
    counted.add_times(0, 2, 1);
    counted.add_times(4, 4, 1);
    counted.add_times(missing, 1, 5);  // a missing value counts nowhere
    EXPECT_EQ(counted.fields(), single.fields());
    EXPECT_DOUBLE_EQ(counted.shared_over_present(), 1.0 / 5);
    EXPECT_DOUBLE_EQ(counted.first_entails_second(), 1.0 / 4);
    EXPECT_DOUBLE_EQ(counted.second_entails_first(), 1.0 / 2);
}

TEST(PresenceTable, MeasuresWithoutADenominatorAreMissing) {
    PresenceTable<double, NonZero> empty;
    EXPECT_EQ(empty.shared_over_present(), missing);
    EXPECT_EQ(empty.gamma(), missing);
    // Ties only in the first value: no pair agrees or disagrees on both.
    PresenceTable<double, NonZero> one_sided;
    one_sided.add(1, 0);
    one_sided.add(0, 0);
    EXPECT_EQ(one_sided.shared_over_present(), 0);
    EXPECT_EQ(one_sided.second_entails_first(), missing);
    EXPECT_EQ(one_sided.gamma(), missing);
    one_sided.add(1, 1);
    one_sided.add(0, 1);
    // (1 x 1 - 1 x 1) / (1 x 1 + 1 x 1)
    EXPECT_EQ(one_sided.gamma(), 0);
}

TEST(OriginSums, KeepTheDigitsOfValuesFarFromZero) {
    // Sums of the raw values near 1E9 would lose the differences between these cases.
    const std::array<double, 4> x{1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4}, y{5, 7, 6, 8};
    OriginSums sums, reversed;
    for (int k = 0; k < 4; ++k) sums.add(x[k], y[k]);
    for (int k = 3; k >= 0; --k) reversed.add(x[k], y[k]);
    EXPECT_DOUBLE_EQ(sums.correlation(), 0.8);
    EXPECT_EQ(sums.correlation(), reversed.correlation());

    OriginSums constant;
    EXPECT_EQ(constant.correlation(), missing);
    for (int k = 0; k < 4; ++k) constant.add(x[k], 3);
    EXPECT_EQ(constant.correlation(), missing);
}

}  // namespace
}  // namespace kovalt::pair_sums
