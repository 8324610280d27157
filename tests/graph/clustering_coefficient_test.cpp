#include "graph/clustering_coefficient.h"

#include <gtest/gtest.h>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(ClusteringCoefficients, HandWorkedNeighbourhoods) {
    struct Case {
        const char* name;
        tsmat network;
        std::vector<double> coefficient, pairs;
        OverallClustering overall;
    };
    const std::vector<Case> cases{
        {"triangle", network(3, {{1, 2}, {2, 3}, {1, 3}}), {1, 1, 1}, {1, 1, 1}, {1, 1}},
        {"star, leaves have one neighbour",
         network(4, {{1, 2}, {1, 3}, {1, 4}}),
         {0, NA, NA, NA},
         {3, 0, 0, 0},
         {0, 0}},
        {"no node with two neighbours", network(3, {{1, 2}}), {NA, NA, NA}, {0, 0, 0}, {NA, 0}},
        // Triangle 1-2-3 with 3-4: node 3 has three pairs of which one is tied, so 1/3; weighted 3/5 = transitivity.
        {"pendant", network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}), {1, 1, 1.0 / 3, NA}, {1, 1, 3, 0}, {7.0 / 9, 0.6}},
        // One-way ties 1->2, 1->3, 2->3: node 1's neighbours 2 and 3 have one of two ordered cells.
        {"directed", matrix_of({{0, 1, 1}, {0, 0, 1}, {0, 0, 0}}), {0.5, 0.5, 0.5}, {1, 1, 1}, {0.5, 0.5}},
        // Node 1's neighbours 2 and 3 have the cells 0.5 and -2, which count as they are; the diagonal is never read.
        {"valued", matrix_of({{9, 1, 1}, {1, 9, 0.5}, {1, -2, 9}}), {-0.75, 1, 1}, {1, 1, 1}, {1.25 / 3, 1.25 / 3}},
        // A missing cell is no tie and adds 0.
        {"missing", matrix_of({{0, 1, 1}, {1, 0, NA}, {1, 3, 0}}), {1.5, 1, 1}, {1, 1, 1}, {3.5 / 3, 3.5 / 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClusteringCoefficients nodes = clustering_coefficients(c.network);
        for (int i = 1; i <= c.network.nr(); ++i) {
            EXPECT_NEAR(nodes.coefficient[i], c.coefficient[i - 1], 1e-9) << i;
            EXPECT_EQ(nodes.pairs[i], c.pairs[i - 1]) << i;
        }
        const OverallClustering overall = overall_clustering(nodes);
        EXPECT_NEAR(overall.unweighted, c.overall.unweighted, 1e-9);
        EXPECT_NEAR(overall.weighted, c.overall.weighted, 1e-9);
    }
}

}  // namespace
}  // namespace kovalt::test
