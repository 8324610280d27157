/*
 * Checks a frequency table that collects numeric cases and, on calc or run, sorts them and groups
 * equal values into categories with counts and proportions. Small hand-worked cases fix the rules
 * for missing values, weights and repeated runs, and a seeded random run is compared with counting
 * in a std::map.
 */
#include "numeric/statistics/value_frequencies.h"

#include <cmath>
#include <map>
#include <random>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

std::vector<int> counts_of(const tvfreq& table) {
    std::vector<int> counts;
    for (const tcat& category : table.vals) counts.push_back(category.f);
    return counts;
}

tvfreq counted(std::initializer_list<double> cases, Order order = Order::ascending) {
    tvfreq table;
    for (const double value : cases) table.addcase(value);
    table.calc(order);
    return table;
}

TEST(ValueFrequencies, CategoriesInTheOrderOfTheSort) {
    const tvfreq table = counted({2, 1, 2, NA});
    EXPECT_THAT(table.map, ElementsAre(1, 2, NA));
    EXPECT_THAT(counts_of(table), ElementsAre(1, 2, 1));
    // vals is one-based, so this is the category 2, with 2 of 4 cases. Proportions and bign
    // include the NA case, while stats leaves it out: n is 3 and the mean 5/3.
    EXPECT_EQ(table.vals[2].p, 0.5f);
    EXPECT_EQ(table.vals[3].l, NA);
    EXPECT_EQ(table.bign, 4);
    EXPECT_EQ(table.stats.n, 3);
    EXPECT_EQ(table.stats.nmiss, 1);
    EXPECT_DOUBLE_EQ(table.stats.mean, 5.0 / 3);
    EXPECT_THAT(table.attrib, ElementsAre(1, 2, 2, NA));

    // NA sorts as a very large number, hence last when ascending and first when descending.
    EXPECT_THAT(counted({2, 1, 2, NA}, Order::descending).map, ElementsAre(NA, 2, 1));
    // Values that differ by less than the suite's tolerance are still distinct; not-a-number is one value.
    const tvfreq close = counted({2.00001, NAN, 2, NAN});
    EXPECT_THAT(close.map, ElementsAre(2, 2.00001, testing::IsNan()));
    // NaN does not compare equal to itself, so plain equality would split the two cases into two
    // categories.
    EXPECT_THAT(counts_of(close), ElementsAre(1, 1, 2));
}

TEST(ValueFrequencies, WeightsAndRepeatedRuns) {
    tvfreq table;
    // A weight of 3 counts as three cases. Weights of 0 and -1 add nothing, so 5 does not even
    // become a category.
    table.addcasewtd(4, 3);
    table.addcasewtd(5, 0);
    table.addcasewtd(5, -1);
    table.addcase(6);
    table.calc();
    EXPECT_THAT(table.map, ElementsAre(4, 6));
    EXPECT_THAT(counts_of(table), ElementsAre(3, 1));

    // Without cases the last table stands.
    table.clear();
    table.calc();
    // bign is reset to 0, while n still gives the two categories of the earlier table.
    EXPECT_EQ(table.bign, 0);
    EXPECT_EQ(table.n, 2);
    EXPECT_THAT(counts_of(table), ElementsAre(3, 1));

    // Without a reset the old categories come first, with what they count now.
    tvvec cases = {7, 4, 1};
    // The kept categories 4 and 6 now count 1 and 0; the new ones, 1 and 7, follow in sorted
    // order. The run also sorts the caller's vector in place.
    table.run(cases, Order::ascending, false);
    EXPECT_THAT(table.map, ElementsAre(4, 6, 1, 7));
    EXPECT_THAT(counts_of(table), ElementsAre(1, 0, 1, 1));
    EXPECT_THAT(cases, ElementsAre(1, 4, 7));
}

TEST(ValueFrequencies, Heterogeneity) {
    tvfreq table = counted({3, 3});
    table.calcheterogeneity();
    EXPECT_EQ(table.het, 0);
    // With one category the divisor 1 - 1/k is zero, so this 0 cannot come from the plain
    // quotient. Two even categories give 0.5 / 0.5 = 1.
    EXPECT_EQ(table.iqv, 0);
    table = counted({3, 8, 3, 8});
    table.calcheterogeneity();
    EXPECT_DOUBLE_EQ(table.het, 0.5);
    EXPECT_DOUBLE_EQ(table.iqv, 1);
}

TEST(ValueFrequencies, SavedAsAMatrix) {
    const tsmat table = counted({1, 1, 2}).saveasmatrix();
    EXPECT_EQ(table.title, "Frequencies");
    EXPECT_THAT(table.rdvn, ElementsAre("1", "2"));
    EXPECT_THAT(table.cdvn, ElementsAre("Frequency", "Proportion"));
    EXPECT_TRUE(has_cells(table, {{2, 0.6666667}, {1, 0.3333333}}));
    // The label of a missing value here is its number, unlike the NA that tfrequencies prints.
    EXPECT_THAT(counted({2.5, NA}).saveasmatrix().rdvn, ElementsAre("2.5", "1E38"));
}

TEST(ValueFrequencies, AgreeWithCountingInAnOrderedMap) {
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> draw(-20, 20);
    for (const Order order : {Order::ascending, Order::descending}) {
        tvfreq table;
        std::map<double, int> expected;
        for (int k = 0; k < 2000; ++k) {
            // Quarters are exact in binary, so equal draws compare equal as map keys. The 41
            // possible values from -5 to 5 recur often in 2000 draws.
            const double value = draw(generator) / 4.0;
            table.addcase(value);
            ++expected[value];
        }
        table.calc(order);
        std::vector<std::pair<double, int>> found;
        for (const tcat& category : table.vals) found.emplace_back(category.l, category.f);
        std::vector<std::pair<double, int>> wanted(expected.begin(), expected.end());
        if (order == Order::descending) std::ranges::reverse(wanted);
        EXPECT_EQ(found, wanted);
        EXPECT_TRUE(std::ranges::is_sorted(
            table.attrib, [&](double a, double b) { return order == Order::ascending ? a < b : a > b; }));
    }
}

}  // namespace
}  // namespace kovalt::test
