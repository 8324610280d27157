/*
 * Checks the count of ties within and between two kinds of nodes, in the command's log and in
 * join_counts itself. One arc of the sample network has no return arc, so the command must first
 * symmetrize. The permutation test recounts mixed ties over replayed shuffles and compares both
 * tails, with seed 0 as the case where nothing is shuffled.
 */
#include "analysis/groups/categorical/join_count.h"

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

// Edges 1-2, 2-3, 3-4, 4-5, 1-3, and 5 -> 1 in one direction only.
const Rows chain{{0, 1, 1, 0, 0}, {1, 0, 1, 0, 0}, {1, 1, 0, 1, 0}, {0, 0, 1, 0, 1}, {1, 0, 0, 1, 0}};

class JoinCount : public CommandTest {
protected:
    JoinCount() {
        write_dataset("chain", chain);
        write_dataset("kind", {{0}, {0}, {1}, {1}, {1}});
    }

    Transcript joins(const std::string& more) {
        return play("command JoinCount1Click\nset Inputfn = chain\nset rpfn = kind col 1\n" + more + "\nok");
    }
};

TEST_F(JoinCount, CountsEachTieOnceAgainstItsExpectation) {
    const Transcript t = joins("set NoPerms = 1\nset Seed = 4");
    // Nine of the ten pairs agree in both directions; only 1-5 does not. Taking the larger value
    // turns it into a sixth tie.
    EXPECT_THAT(t.log(), HasSubstr("Warning: Proximity matrix was only 90.00 symmetric.\n"
                                   "         It has been symmetrized by taking the larger Xij and Xji.\n"));
    // The attribute's values are recoded to 1 and 2 in the order shown, and the rows below use the
    // new codes.
    EXPECT_THAT(t.log(), HasSubstr("      0    =>     1\n      1    =>     2\n"));
    EXPECT_THAT(t.log(), Not(HasSubstr("Number of iterations")));
    // J11 = 1, J12 = 3, J22 = 2 of 6 ties; the expectations share them by 2, 12 and 6 of the 20 ordered pairs.
    EXPECT_THAT(t.log(), HasSubstr("1-1      0.600     1.000     0.400"));
    EXPECT_THAT(t.log(), HasSubstr("1-2      3.600     3.000    -0.600"));
    EXPECT_THAT(t.log(), HasSubstr("2-2      1.800     2.000     0.200"));
}

TEST_F(JoinCount, PermutationsCountTiesInBothTailsAndSeedZeroKeepsTheAttribute) {
    tbmat a(5, 5);
    for (int i = 1; i <= 5; ++i) {
        // For ties of 0 and 1, either direction being present is the same as taking the larger
        // value.
        for (int j = 1; j <= 5; ++j) a(i, j) = chain[i - 1][j - 1] != 0 || chain[j - 1][i - 1] != 0;
    }
    const tivec kind{1, 1, 2, 2, 2};
    const auto mixed = [&](const std::vector<int>& order) {
        double count = 0;
        for (int i = 0; i < 5; ++i) {
            // Visiting only j below i counts each tie once. The attribute is permuted and the
            // network stays fixed.
            for (int j = 0; j < i; ++j) count += a(i + 1, j + 1) && kind[order[i] + 1] != kind[order[j] + 1];
        }
        return count;
    };
    for (const std::uint32_t seed : {31u, 0u}) {
        ReplayedShuffles shuffles(5, seed);
        Tails tails{mixed(shuffles.order())};
        // Under seed 0 the observed count is added 200 times and the shuffles are never drawn, so
        // both tails are full and the proportion is 201/201 = 1.
        for (int t = 0; t < 200; ++t) tails.add(seed == 0 ? tails.observed : mixed(shuffles.swap_with_any()));
        RandSeed = seed;
        const JoinCounts counts = join_counts(a, kind, 200);
        EXPECT_THAT(counts.observed, ElementsAre(1, 3, 2));
        // Index 1 is the mixed count, 3 in the observed data. These are whole numbers, so ties can
        // be compared exactly.
        EXPECT_EQ(counts.tallies[1].ge(), tails.large) << seed;
        EXPECT_EQ(counts.tallies[1].le(), tails.small) << seed;
        // The tail leaves the observed count out; adding it to both parts gives the + 1 and the
        // 201.
        EXPECT_DOUBLE_EQ(counts.tallies[1].pgreat(), (tails.large + 1) / 201) << seed;
    }
}

TEST_F(JoinCount, RefusesAnAttributeOfThreeValuesOrTheWrongLength) {
    // The length is right at five, so only the number of distinct values can cause the refusal.
    write_dataset("three", {{0}, {1}, {2}, {1}, {0}});
    EXPECT_THAT(joins("set rpfn = three col 1").messages,
                ElementsAre("Categorical attribute vector must contain only two distinct values, not 3"));
    write_dataset("short", {{0}, {1}});
    EXPECT_THAT(joins("set rpfn = short col 1").messages,
                ElementsAre("Categorical attribute vector must be of length 5."));
    EXPECT_THAT(joins("set Seed = x").messages, ElementsAre(HasSubstr("x")));
}

}  // namespace
}  // namespace kovalt::test
