/*
 * Checks the E-I index, which compares ties between groups with ties inside them, at two levels.
 * The command tests play a script on the "camps" network and the "side" attribute, then read the
 * log and the saved table of nodes. The permutation test calls ei_index_test directly and compares
 * its tallies with a replay of the same shuffles. Both levels use the network from two_camps, so
 * the counts of 10 internal and 2 external ties hold for each.
 */
#include "analysis/groups/mixing/ei_index.h"

#include "base/random.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Two triangles' worth of ties: 1-2, 1-3, 2-3, 3-4, 4-5 and 5 -> 6 in one direction only.
Rows two_camps() {
    Rows a(6, std::vector<double>(6, 0));
    for (const auto& [i, j] : {std::pair{1, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 5}}) a[i - 1][j - 1] = a[j - 1][i - 1] = 1;
    // This tie makes the matrix asymmetric. The command counts it in both directions, which gives
    // 5 * 2 + 2 = 12 ties.
    a[4][5] = 1;
    return a;
}

class EIIndex : public CommandTest {
protected:
    EIIndex() {
        write_dataset("camps", two_camps(), {{"a", "b", "c", "d", "e", "f"}});
        write_dataset("side", {{5}, {5}, {5}, {9}, {9}, {9}});
    }

    Transcript ei(const std::string& more = "") {
        return play("command EIIndex1Click\nset Inputfn = camps\nset rpfn = side col 1\nset Seed = 17\n" + more +
                    "\nok");
    }
};

TEST_F(EIIndex, ReportsTheWholeNetworkEachGroupAndEachNode) {
    const Transcript t = ei("set NoPerms = 0");
    const std::string& log = t.log();
    EXPECT_THAT(log, HasSubstr("Warning: This procedure ignores direction of ties."));
    EXPECT_THAT(log, HasSubstr("12 ties."));
    EXPECT_THAT(log, HasSubstr("Max possible external ties: 18.000\nMax possible internal ties: 12.000\n"));
    // The pairs 1-2, 1-3, 2-3, 4-5 and 5-6 are internal and fill 10 cells, while 3-4 fills 2: (2 -
    // 10) / 12 = -0.667. The expected value comes from the possible cells alone, (18 - 12) / 30 =
    // 0.2.
    EXPECT_THAT(log, HasSubstr("E-I Index: -0.667\nExpected value for E-I index is: 0.200\n"));
    // All 12 ties would fit in the 18 external cells or in the 12 internal ones, so the index can
    // reach both ends and re-scaling leaves it as it is.
    EXPECT_THAT(log, HasSubstr("Max possible E-I given density & group sizes: 1.000\n"
                               "Min possible E-I given density & group sizes: -1.000\n"));
    EXPECT_THAT(log, HasSubstr("Re-scaled E-I index: -0.667"));
    EXPECT_THAT(log, Not(HasSubstr("Permutation Test")));
    EXPECT_THAT(log, Not(HasSubstr("significant")));
    const tsmat individual = read_dataset(OutputPath("IndE-I"));
    EXPECT_THAT(individual.rdvn, ElementsAre("a", "b", "c", "d", "e", "f"));
    // Each row holds internal ties, external ties, their sum and the index. Node f has a tie only
    // because 5 -> 6 counts for both ends.
    EXPECT_TRUE(has_cells(
        individual, {{2, 0, 2, -1}, {2, 0, 2, -1}, {2, 1, 3, -1 / 3.}, {1, 1, 2, 0}, {2, 0, 2, -1}, {1, 0, 1, -1}}));
    // A loop is an internal tie, when loops count.
    Rows looped = two_camps();
    looped[3][3] = 1;
    write_dataset("camps", looped);
    EXPECT_THAT(ei("set NoPerms = 0\nset Diagonal = Yes").log(), HasSubstr("13 ties."));
}

TEST_F(EIIndex, PermutationsCountTiesInBothTailsAndSeedZeroKeepsTheObservedGroups) {
    const tbmat a = [] {
        tbmat m(6, 6);
        Rows cells = two_camps();
        // The direct call gets a matrix that is already symmetric.
        cells[5][4] = 1;
        for (int i = 1; i <= 6; ++i) {
            for (int j = 1; j <= 6; ++j) m(i, j) = static_cast<std::uint8_t>(cells[i - 1][j - 1]);
        }
        return m;
    }();
    const tivec groups{1, 1, 1, 2, 2, 2};
    const auto internal = [&](const std::vector<int>& order) {
        double count = 0;
        for (int i = 0; i < 6; ++i) {
            // The order counts from 0, while the matrix and the groups count from 1, hence the
            // added ones.
            for (int j = 0; j < 6; ++j)
                count += (a(i + 1, j + 1) != 0 && i != j && groups[order[i] + 1] == groups[order[j] + 1]);
        }
        return count;
    };
    for (const std::uint32_t seed : {17u, 0u}) {
        ReplayedShuffles shuffles(6, seed);
        Tails tails{internal(shuffles.order())};
        // With seed 0 each of the 300 permutations repeats the observed count, so both tails must
        // hold all 300.
        for (int t = 0; t < 300; ++t) tails.add(seed == 0 ? tails.observed : internal(shuffles.swap_with_any()));
        // The seed is global, so it has to be set again right before each call for the test to
        // draw what the replay drew.
        RandSeed = seed;
        const EIIndexTest test = ei_index_test(a, groups, 2, {.permutations = 300});
        EXPECT_EQ(test.internal, 10);
        EXPECT_EQ(test.performed, 300);
        EXPECT_EQ(test.tallies[0].ge(), tails.large) << seed;
        EXPECT_EQ(test.tallies[0].le(), tails.small) << seed;
        // E - I falls as I rises.
        EXPECT_EQ(test.tallies[2].le(), tails.large) << seed;
        // The observed arrangement counts as one more, giving 301. With seed 0 this is (300 + 1) /
        // 301 = 1.
        EXPECT_DOUBLE_EQ(test.tallies[2].pless(), (tails.large + 1) / 301) << seed;
    }
}

TEST_F(EIIndex, EndsWithAClearMessageOnInputItCannotUse) {
    EXPECT_THAT(ei("set NoPerms = many").text, Not(HasSubstr("[log]")));
    EXPECT_THAT(ei("set NoPerms = many").messages, ElementsAre("Not a valid integer: many"));
    write_dataset("short", {{1}, {2}});
    EXPECT_THAT(ei("set NoPerms = 10\nset rpfn = short col 1").messages,
                ElementsAre("Categorical attribute vector must be of length 6."));
    write_dataset("camps", {{0, 1, 0}, {1, 0, 1}});
    EXPECT_THAT(ei().messages, ElementsAre("ERROR: Proximity matrix must be square."));
    EXPECT_FALSE(HeaderFileExists(OutputPath("IndE-I")));

    // Without ties the index has no denominator, yet the command must still write its report.
    write_dataset("camps", Rows(6, std::vector<double>(6, 0)));
    EXPECT_THAT(ei().log(), HasSubstr("0 ties.\n"));
}

}  // namespace
}  // namespace kovalt::test
