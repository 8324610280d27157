/*
 * Checks the command that scores how well partitions fit a network, using one network with all
 * weight inside the clusters and one with all weight between them. The result holds one matrix per
 * network, with a row per measure and a column per partition, so the two cases can be set side by
 * side. The other test covers a partition of the wrong length and a network that cannot be opened.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pointwise;

class ClusterAdequacy : public CommandTest {};

TEST_F(ClusterAdequacy, WeightWithinClustersScoresHighAndBetweenThemLow) {
    write_stack("net",
                {{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}},
                 {{0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 0, 0}}},
                {.matrices = {"inside", "across"}});
    // The second partition has one cluster, and being the last it is left out.
    write_dataset("parts", {{7, 1}, {7, 1}, {3, 1}, {3, 1}});
    const std::string log = play("command Clusteradequacy1Click\nset InputFn = net\nset PartFn = parts\nok").log();
    EXPECT_THAT(log, HasSubstr("For similarity data, we want all measures except EI to be positive."));
    const tsmat within = read_dataset("Moca", 1);
    EXPECT_THAT(within.rdvn, ElementsAre("Eta", "Q", "Q-prime", "E-I", "S", "Kappa"));
    // The column is named after the number of clusters, two here, and not after the values 7 and
    // 3.
    EXPECT_THAT(within.cdvn, ElementsAre("2-clusters"));
    const std::vector<Rows> results = read_stack("Moca");
    ASSERT_EQ(results.size(), 2u);
    std::vector<double> inside, across;
    for (const auto& row : results[0]) inside.push_back(row[0]);
    for (const auto& row : results[1]) across.push_back(row[0]);
    // E-I is external less internal weight over the total. With all weight inside it is (0 - 4) /
    // 4 = -1, the one measure for which low is good.
    EXPECT_THAT(inside, Pointwise(DoubleNear(1e-6), std::vector<double>{1, 0.5, 1, -1, 1, 1}));
    EXPECT_THAT(across, Pointwise(DoubleNear(1e-6), std::vector<double>{-1, -0.5, -1, 1, -0.5, -1}));
}

TEST_F(ClusterAdequacy, RefusesPartitionsOfOtherNodesAndWaitsForANetwork) {
    write_dataset("net", {{0, 1}, {1, 0}});
    write_dataset("parts", {{1}, {2}, {2}});
    EXPECT_THAT(play("command Clusteradequacy1Click\nset InputFn = net\nset PartFn = parts\nok").messages,
                ElementsAre("Partition refers to different number of nodes than found in the network."));
    // After the failed ok the command still waits for input, so the script has to cancel it.
    EXPECT_THAT(play("command Clusteradequacy1Click\nset InputFn = absent\nok\ncancel").messages,
                ElementsAre(HasSubstr("absent")));
}

}  // namespace
}  // namespace kovalt::test
