/*
 * Checks how network densities are compared by bootstrap, first through the resampling and
 * variance functions directly, then through two commands. One command compares two networks on the
 * same nodes, the other compares one network with a given density. The direct test encodes each
 * cell's position in its value, so a resampled value tells where it came from. The command tests
 * read the figures from the log and the refusals from the messages.
 */
#include "analysis/groups/bootstrap/density_bootstrap.h"
#include "driver/command_test.h"
#include "numeric/random/generators.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(DensityBootstrap, ResamplesCellsOfSampledNodesAndDrawsDistinctPairsForOneNode) {
    reset_generators();
    tsmat coded(4, 4), doubled(4, 4);
    for (int a = 1; a <= 4; ++a) {
        // The value spells out its cell: 31 is row 3, column 1. The second network is exactly
        // double, so a resample that drew different cells for the two networks would break the
        // ratio.
        for (int b = 1; b <= 4; ++b) coded(a, b) = static_cast<float>(10 * a + b), doubled(a, b) = 2 * coded(a, b);
    }
    // Node 3 is drawn twice, at positions 1 and 2, and node 2 not at all. Cells (1, 2) and (2, 1)
    // then join node 3 to itself and have no tie of their own to copy.
    const tivec sample{3, 3, 1, 4};
    tsmat r1(4, 4), r2(4, 4);
    const std::array<const tsmat*, 2> networks{&coded, &doubled};
    const std::array<tsmat*, 2> resamples{&r1, &r2};
    BootstrapResample(networks, resamples, sample);
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            EXPECT_EQ(r2(i, j), 2 * r1(i, j));  // one pair drawn for both networks
            const int x = static_cast<int>(r1(i, j)) / 10, y = static_cast<int>(r1(i, j)) % 10;
            if (sample[i] != sample[j]) {
                // Two different nodes keep their tie: position (1, 3) joins nodes 3 and 1 and must
                // hold 31.
                EXPECT_EQ(r1(i, j), coded(sample[i], sample[j]));
            } else {
                // The replacement comes from a randomly drawn pair of two different nodes, so no
                // diagonal value gets in. This branch also covers the resample's own diagonal,
                // where i equals j.
                EXPECT_NE(x, y);
                if (i != j) {
                    // Mirrored cells take the two directions of one drawn pair: if (1, 2) holds
                    // 24, (2, 1) must hold 42.
                    EXPECT_EQ(r1(j, i), coded(y, x));
                }
            }
        }
    }
    // The 9s on the diagonal and the missing cell are left out, leaving 1, 3, 2, 0 and 2 with mean
    // 1.6. The squared deviations sum to 5.2 and are divided by 5 - 1, giving 1.3.
    const DensityAndVariance dv = DensityAndTieVariance(matrix_of({{9, 1, NA}, {3, 9, 2}, {0, 2, 9}}));
    EXPECT_DOUBLE_EQ(dv.density, 8 / 5.);
    EXPECT_DOUBLE_EQ(dv.variance, (0.36 + 1.96 + 0.16 + 2.56 + 0.16) / 4);
}

class CompareDensities : public CommandTest {};

TEST_F(CompareDensities, IdenticalNetworksDifferInNoSample) {
    // The same arguments, seed 3 included, are used twice to get two equal networks. Every paired
    // resample then differs by 0, so the standard error is 0 and no t-statistic is printed.
    write_dataset("net", random_network(6, 0.5, Ties::directed, 3));
    write_dataset("same", random_network(6, 0.5, Ties::directed, 3));
    const std::string log =
        play("command Pairedsamenodes1Click\nset Inputfn = net\nset Inputfn2 = same\nset nsdlg = 50\nok").log();
    EXPECT_THAT(log, HasSubstr("Difference in density is: 0.0000\n"));
    EXPECT_THAT(log, HasSubstr("Number of bootstrap samples: 50\n"));
    EXPECT_THAT(log, HasSubstr("Bootstrap SE for the difference (paired samples): 0.0000\n"));
    EXPECT_THAT(log, Not(HasSubstr("t-statistic: ")));
    EXPECT_THAT(log, HasSubstr("Proportion of absolute differences as large as observed: 1.0000\n"
                               "Proportion of differences as large as observed: 1.0000\n"
                               "Proportion of differences as small as observed: 1.0000\n"));
}

TEST_F(CompareDensities, WithoutSamplesThePairedProportionsAreMissingAndTheValueTestCountsTheObserved) {
    write_dataset("net", {{0, 1, 0}, {1, 0, 1}, {0, 0, 0}});
    write_dataset("other", {{0, 1, 1}, {1, 0, 1}, {1, 0, 0}});
    const std::string paired =
        play("command Pairedsamenodes1Click\nset Inputfn = net\nset Inputfn2 = other\nset nsdlg = 0\nok").log();
    // Three arcs of six against five of six: 0.5000 - 0.8333 = -0.3333.
    EXPECT_THAT(paired, HasSubstr("Difference in density is: -0.3333\n"));
    EXPECT_THAT(paired, HasSubstr("Proportion of differences as large as observed: \n"));
    // The number of samples is shared by both tests.
    const std::string value = play(
                                  "command Independentdifferentnodes1Click\nset Inputfn = net\n"
                                  "set paramdlg = 0.25\nok")
                                  .log();
    EXPECT_THAT(value, HasSubstr("Parameter value is: 0.2500\nDensity of net is: 0.5000\nDifference is: 0.2500\n"));
    EXPECT_THAT(value, HasSubstr("Number of bootstrap samples: 0\n"));
    // The observed difference counts as one arrangement, so with no samples the proportion is 1 of
    // 1 instead of blank.
    EXPECT_THAT(value, HasSubstr("Proportion of differences as small as observed: 1.0000\n"));
}

TEST_F(CompareDensities, RefusesNetworksWithoutTwoNodesOrOfTheWrongShape) {
    write_dataset("one", {{0}});
    write_dataset("wide", {{0, 1, 0}, {1, 0, 1}});
    EXPECT_THAT(play("command Pairedsamenodes1Click\nset Inputfn = one\nset Inputfn2 = one\nok").messages,
                ElementsAre("ERROR: A network of at least 2 nodes is needed."));
    // The first network is also too small, yet only the shape is reported, so shape is checked
    // before size.
    EXPECT_THAT(play("command Pairedsamenodes1Click\nset Inputfn = one\nset Inputfn2 = wide\nok").messages,
                ElementsAre("Both matrices must be square and the same size."));
    EXPECT_THAT(play("command Independentdifferentnodes1Click\nset Inputfn = one\nok").messages,
                ElementsAre("ERROR: A network of at least 2 nodes is needed."));
    EXPECT_THAT(play("command Independentdifferentnodes1Click\nset Inputfn = wide\nok").messages,
                ElementsAre("ERROR: Matrix is not square."));
    // A density that is not a number gives a message but does not stop the command, which goes on
    // to the shape check.
    EXPECT_THAT(play("command Independentdifferentnodes1Click\nset Inputfn = wide\nset paramdlg = dense\nok").messages,
                ElementsAre("Value of theoretical density parameter is not a number.", "ERROR: Matrix is not square."));
}

}  // namespace
}  // namespace kovalt::test
