/*
 * Checks a permutation test of the means of two groups by replaying its shuffles from the same
 * seed, then the command around it. The replay deals the present values out over fixed group
 * labels and compares sums instead of means, which works because the total and the group sizes
 * stay the same. The command tests cover how groups are numbered and what bad input does.
 */
#include "analysis/hypotheses/nodes/t_test.h"

#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(PermutationTTest, DealsOutOnlyThePresentValuesFromTheSeed) {
    const tivec groups{1, 2, 1, 1, 2, 2, 1, 2, 2};
    const tsvec values{4, 1, NA, 6, 2, 3, 5, 7, 1.5};
    constexpr int permutations = 300;
    const TTestResult result = permutation_t_test(groups, values, permutations, 11);

    const std::vector<int> present_groups{1, 2, 1, 2, 2, 1, 2, 2};
    const std::vector<double> present{4, 1, 6, 2, 3, 5, 7, 1.5};
    const auto stats = [&](const ReplayedShuffles::Order& p) {
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < p.size(); ++i) (present_groups[i] == 1 ? s1 : s2) += present[p[i]];
        // With the total fixed at 29.5, a larger sum in group 1 means a larger difference in
        // means, while the second term grows with the difference in either direction. Observed,
        // they are 15 and 75 + 42.05 = 117.05.
        return std::pair{s1, s1 * s1 / 3 + s2 * s2 / 5};
    };
    ReplayedShuffles shuffles(8, 11);
    const auto [t1, ss] = stats(shuffles.order());
    Tails low{t1}, spread{ss};
    // The observed arrangement is the first of the 300, so 299 shuffles follow and the proportions
    // are (count + 1) / 300.
    for (int t = 1; t < permutations; ++t) {
        const auto [p1, pss] = stats(shuffles.swap_with_later());
        low.add(p1);
        spread.add(pss);
    }
    EXPECT_NEAR(result.difference, 15 / 3. - 14.5 / 5, 1e-9);
    EXPECT_EQ(result.permutations, permutations - 1);
    EXPECT_DOUBLE_EQ(result.group1_greater, (low.large + 1) / permutations);
    EXPECT_DOUBLE_EQ(result.group2_greater, (low.small + 1) / permutations);
    EXPECT_DOUBLE_EQ(result.two_tailed, (spread.large + 1) / permutations);

    // The seed 0 leaves every permutation the identity, and one arrangement alone is no evidence either way.
    for (const int count : {1, 50}) {
        // A count of 1 gives (0 + 1) / 1. With 50, the 49 repeats tie with the observed value and
        // give (49 + 1) / 50.
        const TTestResult same = permutation_t_test(groups, values, count, 0);
        EXPECT_EQ(same.group1_greater, 1);
        EXPECT_EQ(same.two_tailed, 1);
    }
}

class TTestCommand : public CommandTest {
protected:
    TTestCommand() { write_dataset("attrib", {{5, 2}, {5, 4}, {3, 1}, {3, 1}, {5, 3}, {4, 9}}); }

    Transcript test(const std::string& lines) {
        return play("command TTest1Click\nset InputY = attrib col 2\n" + lines + "\nok");
    }
};

TEST_F(TTestCommand, ComparesTheFirstGroupMetWithTheOther) {
    // Group 1 is value 5, met first: 2, 4, 3 against 1, 1, 9.
    write_dataset("two", {{5}, {5}, {3}, {3}, {5}, {3}});
    // The means are 3 and 11 / 3, hence -0.667. Numbering the groups by value instead would turn
    // the sign.
    const Transcript t = test("set InputX = two col 1\nset NoPerms = 1\nset RSeed = 3");
    EXPECT_THAT(t.log(), HasSubstr(R"(
SIGNIFICANCE TESTS

     Difference        ...One-Tailed Tests...     Two-Tailed
       in Means    Group 1 > 2    Group 2 > 1           Test
 ============== ============== ============== ==============
         -0.667          1.000          1.000         1.0000
)"));
    EXPECT_THAT(t.log(), HasSubstr("Basic statistics on each group."));
}

TEST_F(TTestCommand, RefusalsAskAgainButANumberThatDoesNotConvertEndsTheCommand) {
    const std::pair<std::string, std::string> table[] = {
        {"set InputX = attrib col 1",
         "ERROR: The t-test program tests the difference in meansbetween exactly 2 groups. "
         "Your data have 3 groups. You should run analysis of variance instead."},
        {"set InputX = 1 2 1 2", "ERROR: 1 2 1 2 and attrib col 2 do not have the same number of cases."},
        {"set InputX = 1 2 1 2 1 2\nset NoPerms = lots", "Not a valid integer: lots"},
    };
    for (const auto& [lines, message] : table) {
        const Transcript t = test(lines);
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_THAT(t.logs, IsEmpty());
    }
    // A refusal would leave the form open for the second ok and the get. The exception shows that
    // the script cannot run to its end with 1.5 as the seed.
    EXPECT_THROW(test("set InputX = 1 2 1 2 1 2\nset RSeed = 1.5\nok\nget InputX"), std::exception);
}

}  // namespace
}  // namespace kovalt::test
