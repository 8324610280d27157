/*
 * Checks one-way analysis of variance with a permutation test, through the command and by direct
 * call. The fixture writes eight cases with gaps, and anova plays the dialog over them. The seeded
 * test rebuilds the significance by replaying the same shuffles, so it depends on the order of the
 * draws as well as on the sums.
 */
#include "analysis/groups/anova/one_way_anova.h"

#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Anova : public CommandTest {
protected:
    Anova() {
        // Case 6 has no value; case 8 is the only one of group 9, so that group has none either.
        write_dataset("y", {{1}, {2}, {3}, {4}, {5}, {NA}, {7}, {NA}});
        write_dataset("x", {{1}, {1}, {2}, {2}, {2}, {3}, {3}, {9}});
    }

    /// A failed run asks again, and `after` answers.
    Transcript anova(const std::string& more, const std::string& after = "") {
        return play("command Anova1Click\nset InputY = y col 1\nset InputX = x col 1\n" + more + "\nok\n" + after);
    }
};

TEST_F(Anova, GroupsWithoutValuesAddNothing) {
    const std::string log = anova("set NoPerms = 1").log();
    // The six values add up to 22 and their squares to 104. Between groups that leaves 9/2 + 144/3
    // + 49 - 484/6 = 20.83, within them 2.50, and F is (20.83 / 2) / (2.50 / 3) = 12.5. Counting
    // group 9 would raise the treatment's degrees of freedom to 3.
    EXPECT_THAT(log, HasSubstr("      Treatment              2          20.83        12.5000         1.0000\n"
                               "          Error              3           2.50\n"
                               "          Total              5          23.33\n"));
    EXPECT_THAT(log, HasSubstr("R-Square/Eta-Square: 0.893"));
}

TEST_F(Anova, EachOpeningAsksForTheDependentAfresh) {
    anova("set NoPerms = 1");
    // The dependent loses its dataset name and keeps the column part, while the independent is
    // remembered whole.
    EXPECT_THAT(play("command Anova1Click\nget InputY\nget InputX\ncancel").values, ElementsAre(" COL 1", "x col 1"));
}

TEST_F(Anova, PermutationsDrawFromTheDialogsSeed) {
    const tsvec y{1, 2, 3, 4, 5, static_cast<float>(missing), 7, static_cast<float>(missing)};
    const tivec groups{1, 1, 2, 2, 2, 3, 3, 4};
    // Squared sum over count, added over the groups, is the part of the between-group sum of
    // squares that an order can change. Missing values move with the order, so the counts must be
    // taken afresh. Orders count from 0, y and groups from 1.
    const auto b = [&](const std::vector<int>& order) {
        double sums[5] = {}, counts[5] = {}, total = 0;
        for (int i = 0; i < 8; ++i) {
            const float v = y[order[i] + 1];
            if (v > 1e37) continue;
            sums[groups[i + 1]] += v, ++counts[groups[i + 1]];
        }
        for (int g = 1; g <= 4; ++g) total += counts[g] > 0 ? sums[g] * sums[g] / counts[g] : 0;
        return total;
    };
    ReplayedShuffles shuffles(8, 808);
    // The observed order has to be read before the first swap draws from the stream.
    Tails tails{b(shuffles.order())};
    for (int t = 0; t < 99; ++t) tails.add(b(shuffles.swap_with_later()));
    const OneWayAnova anova = one_way_anova(y, groups, 4, 99, systemrng(808));
    EXPECT_EQ(anova.performed, 99);
    // The observed arrangement counts as one of the 100, hence the added 1.
    EXPECT_DOUBLE_EQ(anova.significance, (tails.large + 1) / 100);
    EXPECT_DOUBLE_EQ(one_way_anova(y, groups, 4, 99, systemrng(0)).significance, 1);
}

TEST_F(Anova, RefusesWhatItCannotAnalyse) {
    write_dataset("short", {{1}, {2}});
    EXPECT_THAT(anova("set NoPerms = 1\nset InputX = short col 1", "cancel").messages,
                ElementsAre("ERROR: short col 1 and y col 1 do not have the same number of cases."));
    // With a group for each case the six values leave 6 - 6 = 0 degrees of freedom for error.
    write_dataset("each", {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}});
    EXPECT_THAT(anova("set NoPerms = 1\nset InputX = each col 1", "cancel").messages,
                ElementsAre("ERROR: Division by zero"));
    EXPECT_THAT(anova("set NoPerms = 1x").messages, ElementsAre(HasSubstr("1x")));
}

}  // namespace
}  // namespace kovalt::test
