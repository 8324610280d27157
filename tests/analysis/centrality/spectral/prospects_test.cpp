/*
 * Checks a table of influence that each node exerts and receives, split by an attribute of the
 * other node. The fixture writes a chain of influence and an attribute with a team and a warmth
 * column. Each test changes the distances, the direction or the attribute and compares whole rows
 * or one column of the result.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ProspectsAndLevers : public CommandTest {
protected:
    // 1 is influenced by 2, 2 by 3 and 3 by 4.
    ProspectsAndLevers() {
        write_dataset("net", {{5, 2, NA, 0}, {0, 0, 3, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}});
        write_dataset("camps", {{1, 10}, {1, 15}, {1, 30}, {2, NA}}, {.columns = {"Team", "Warmth"}});
    }

    Transcript run(const std::string& options) {
        return play(fmt::format("command ProspectsLevers1Click\nset InputNetFn = net\nset InputAttrFn = camps\n{}\nok",
                                options));
    }
    // Returns a row of the first matrix, counted from 0. Its first value is the node's own
    // attribute, followed by the influence exerted and the influence received.
    static std::vector<double> row(int node) { return read_stack("net-P&L")[0][node - 1]; }
};

TEST_F(ProspectsAndLevers, TeamsSplitDirectInfluence) {
    EXPECT_THAT(run("set Distances = Direct only").log(), HasSubstr("\nLEGEND\nInfluencer"));
    // Node 1 receives 2 from node 2. Its self-tie of 5 is not counted.
    EXPECT_THAT(row(1), ElementsAre(1, 0, 2, 0, 0, 2, 0, -2, 0, 0, 1, 0));
    EXPECT_THAT(row(3), ElementsAre(1, 3, 1, 1, 0, 0, 3, 1, 1, 0, 0, 1));
    run("set Direction = From row to column");
    // Reversing the direction exchanges the two totals of node 3, from 3 and 1 to 1 and 3.
    EXPECT_THAT(row(3), ElementsAre(1, 1, 3, 0, 1, 3, 0, -3, 0, 1, 1, 0));
}

TEST_F(ProspectsAndLevers, PathsCarryAttenuatedInfluence) {
    constexpr int influenced = 2;
    EXPECT_THAT(run("set BetaFactor = much").log(), HasSubstr("Beta Attenuation:                       1.0\n"));
    // A node at distance d adds 1 / d^beta, and the word much falls back on a beta of 1. Nodes 2
    // and 3 give 1 + 1/2; node 4, three steps away, is counted only under choice #2 below.
    EXPECT_EQ(row(1)[influenced], 1 + 1 / 2.);
    EXPECT_EQ(row(3)[influenced], 1);
    run("set Distances = #2\nset BetaFactor = 2");
    EXPECT_NEAR(row(1)[influenced], 1 + 1 / 4. + 1 / 9., 1e-6);
}

TEST_F(ProspectsAndLevers, FriendlinessIsRescaledAndMayBeMissing) {
    const std::string log = run("set Attribute = #1\nset Distances = #1\nset DimensionValue = Warmth").log();
    EXPECT_THAT(log, HasSubstr("Can't use distance model"));
    // Warmth is rescaled from its range of 10 to 30, so 15 becomes 0.25. The totals are the tie
    // values 2 and 3, so direct influence was used after all.
    EXPECT_THAT(row(2),
                ElementsAre(0.25, 2, 3, 0, 2, 3, 0, 0, 1, 1, 0, 2.25, 2.25, 0.5, 0.75, 0, 0, 1.5, 0.75, 0.25, 0.25, 0));
    EXPECT_THAT(row(3),
                ElementsAre(1, 3, 1, 0.75, 2.25, 0, 0, 0.25, 0.75, 0, 0, 0, 0, 2.25, 0, 0.75, 0, 0, 0, 0.75, 0, 0.25));
    // Without a warmth of its own, node 4 keeps its totals, but what compares it with others is
    // missing.
    EXPECT_THAT(row(4), ElementsAre(NA, 1, 0, 1, 0, 0, 0, 1, 0, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA));
}

TEST_F(ProspectsAndLevers, TheListFollowsTheDimension) {
    // Taking a row of camps yields 2 values for 4 nodes, too few to go on.
    const std::string log = run("set Dimension = Row").log();
    EXPECT_THAT(log, HasSubstr("camps Row 1\n"));
    EXPECT_THAT(log, HasSubstr("ERROR: The attribute has fewer values"));
}

}  // namespace
}  // namespace kovalt::test
