/*
 * Checks the test of whether ties depend on the kinds of the nodes they join, on a network of five
 * edges small enough to count by hand. The command tests compare the observed, expected and ratio
 * tables for both tie models. The relabelling test recomputes chi-square edge by edge over
 * replayed shuffles and compares the tail count with that of contingency_test.
 */
#include "analysis/groups/categorical/contingency_table.h"

#include "base/random.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Edges 1-2, 2-3, 3-4, 4-5 and 1-3; nodes 1 and 2 are of kind 4, the others of kind 6.
const Rows edges{{0, 1, 1, 0, 0}, {1, 0, 1, 0, 0}, {1, 1, 0, 1, 0}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 0}};

class ContingencyTable : public CommandTest {
protected:
    ContingencyTable() {
        write_dataset("net", edges);
        write_dataset("kind", {{4}, {4}, {6}, {6}, {6}});
    }

    Transcript cross(const std::string& more) {
        return play("command RCTanalysis1Click\nset Inputfn = net\nset rpfn = kind col 1\n" + more + "\nok");
    }
};

TEST_F(ContingencyTable, CountsEachTieOnceUnderTheUndirectedModelAndEachArcUnderTheDirected) {
    const std::string undirected = cross("set NoPerms = 0").log();
    EXPECT_THAT(undirected, HasSubstr("Input data is undirected."));
    EXPECT_THAT(undirected, HasSubstr("Number of ties: 5.000"));
    EXPECT_THAT(undirected, HasSubstr("Odds ratio = 0.500"));
    EXPECT_THAT(undirected, HasSubstr("Observed chisquare value = 1.000"));
    EXPECT_TRUE(has_cells(read_dataset("lltab"), {{1, 2}, {2, 2}}));
    // Five ties spread over ten pairs: one pair within kind 4, six mixed and three within kind 6
    // give 0.5, 3 and 1.5. Chi-square is then 0.25/0.5 + 1/3 + 0.25/1.5 = 1.
    EXPECT_TRUE(has_cells(read_dataset("llexp"), {{0.5, 3}, {3, 1.5}}));
    EXPECT_TRUE(has_cells(read_dataset("llrat"), {{2, 2 / 3.}, {2 / 3., 4 / 3.}}));
    EXPECT_THAT(read_dataset("lltab").rdvn, ElementsAre("4", "6"));

    const std::string directed = cross("set NoPerms = 0\nset Treatsym = Directed").log();
    EXPECT_THAT(directed, HasSubstr("Input data is directed."));
    EXPECT_THAT(directed, HasSubstr("Observed chisquare value = 2.000"));
    // Each edge is now two arcs, so the cells within a kind double while the two mixed cells hold
    // one direction each. Ten arcs over 20 ordered pairs expect 1, 3, 3 and 3, and chi-square
    // becomes 1 + 3 * 1/3 = 2.
    EXPECT_TRUE(has_cells(read_dataset("lltab"), {{2, 2}, {2, 4}}));
    EXPECT_TRUE(has_cells(read_dataset("llexp"), {{1, 3}, {3, 3}}));
}

TEST_F(ContingencyTable, RelabellingsFollowTheSystemGeneratorAndCountTies) {
    const tsmat w = matrix_of(edges);
    const tivec kind{1, 1, 2, 2, 2};
    const auto chi = [&](const std::vector<int>& order) {
        double o[2][2] = {}, total = 0;
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < i; ++j) {
                if (w(i + 1, j + 1) == 0) continue;
                const int a = kind[order[i] + 1] - 1, b = kind[order[j] + 1] - 1;
                // Taking the larger code first gathers mixed ties in one cell whichever end comes
                // first, so o[0][1] stays 0 and is left out of the sum.
                ++o[std::max(a, b)][std::min(a, b)];
                ++total;
            }
        }
        // Relabelling moves the kinds around but keeps two nodes of one and three of the other, so
        // these shares hold for every order.
        const double e[2][2] = {{total * 2 / 20, 0}, {total * 12 / 20, total * 6 / 20}};
        return std::pow(o[0][0] - e[0][0], 2) / e[0][0] + std::pow(o[1][0] - e[1][0], 2) / e[1][0] +
               std::pow(o[1][1] - e[1][1], 2) / e[1][1];
    };
    ReplayedShuffles shuffles(5, 77);
    Tails tails{chi(shuffles.order())};
    // Each node is swapped with a later one here, not with any node. The replay has to use the
    // same scheme and seed as the code under test for the counts to match.
    for (int t = 0; t < 300; ++t) tails.add(chi(shuffles.swap_with_later()));
    RandSeed = 77;
    const ContingencyTest test = contingency_test(w, kind, 2, TieModel::undirected, 300);
    EXPECT_DOUBLE_EQ(test.chi_square, 1);
    EXPECT_EQ(test.performed, 300);
    EXPECT_EQ(test.as_large, tails.large);
}

TEST_F(ContingencyTable, EndsAfterAMessageWithoutTouchingTheOutputs) {
    EXPECT_THAT(cross("set NoPerms = 0\nset pObsfn = first").messages, ElementsAre());
    // The count is parsed before anything is written, so the dataset named second must not appear.
    EXPECT_THAT(cross("set NoPerms = few\nset pObsfn = second").messages, ElementsAre("Not a valid integer: few"));
    EXPECT_FALSE(HeaderFileExists(OutputPath("second")));
    write_dataset("short", {{1}});
    EXPECT_THAT(cross("set NoPerms = 0\nset rpfn = short col 1").messages,
                ElementsAre("Categorical attribute vector must be of length 5."));
}

}  // namespace
}  // namespace kovalt::test
