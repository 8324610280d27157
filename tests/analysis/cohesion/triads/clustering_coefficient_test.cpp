/*
 * Plays the clustering coefficient command on a stack of two relations and on a matrix it must
 * refuse. A good run leaves two datasets: node-level tables under the chosen name, one matrix per
 * relation, and a fixed-name table with one overall row per relation.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class ClusteringCoefficientCommand : public CommandTest {
protected:
    Transcript run() { return play("command ClusteringCoefficient1Click\nset pifn = net\nset pofn = cc\nok"); }
};

TEST_F(ClusteringCoefficientCommand, OneTableAndOneOverallRowPerRelation) {
    // Fractional cells are kept as they are: 0.25 between the two neighbours of node 1.
    write_stack("net",
                {rows_of(network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}})),
                 {{0, 1, 1, 0}, {1, 0, 0.25, 0}, {1, 0.25, 0, 0}, {0, 0, 0, 0}}},
                {.rows = {"a", "b", "c", "d"}, .matrices = {"Kin", "Work"}});
    const Transcript t = run();
    const tsmat kin = read_dataset("cc", 1);
    EXPECT_EQ(kin.nm(), 2);
    EXPECT_EQ(texts_of(kin.cdvn), (Texts{"Clus Coef", "nPairs"}));
    EXPECT_EQ(texts_of(kin.rdvn), (Texts{"a", "b", "c", "d"}));
    // Node 3 has neighbours 1, 2 and 4, hence 3 pairs, of which only 1 - 2 is tied: 1/3. Node 4
    // has one neighbour and so no pair, which makes its coefficient missing, not 0.
    EXPECT_TRUE(has_cells(kin, {{1, 1}, {1, 1}, {1.0 / 3, 3}, {NA, 0}}));
    // Node 1: (0.25 + 0.25) / 2; nodes 2 and 3 see cells of 1 between their neighbours.
    EXPECT_TRUE(has_cells(read_dataset("cc", 2), {{0.25, 1}, {1, 1}, {1, 1}, {NA, 0}}));
    const tsmat overall = read_dataset("OverallCC");
    EXPECT_EQ(overall.title, "Overall Clustering Coefficients");
    // The first column is the plain mean over nodes that have a coefficient, for Kin (1 + 1 + 1/3)
    // / 3 = 7/9. The second weights by pairs: (1 x 1 + 1 x 1 + 1/3 x 3) / 5 = 0.6.
    EXPECT_TRUE(has_cells(overall, {{7.0 / 9, 0.6}, {0.75, 0.75}}));
    EXPECT_THAT(t.log(), HasSubstr("Relation: Work\n--------------"));
    EXPECT_THAT(t.log(), HasSubstr("Weighted Overall graph clustering coefficient: 0.600"));
    EXPECT_THAT(t.log(), HasSubstr("Display of node-level coefficients suppressed"));
}

TEST_F(ClusteringCoefficientCommand, ANonSquareMatrixIsRefusedAndNothingSaved) {
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(run().messages, ElementsAre("ERROR: File net does not contain a square matrix."));
    EXPECT_FALSE(HeaderFileExists("cc"));
    EXPECT_FALSE(HeaderFileExists("OverallCC"));
}

}  // namespace
}  // namespace kovalt::test
