#include "numeric/blocks/regular_blockmodel.h"

#include "numeric/partition_search/polish.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

/// Two parents, each with two children.
const tsmat families = network(6, {{1, 3}, {1, 4}, {2, 5}, {2, 6}}, Ties::directed);

float regular_errors(const tsmat& x, const tivec& p, int k, bool diagonal = false) {
    int stop = 0;
    return RegularErrorFit(x, k, diagonal)(p, stop);
}

TEST(RegularErrors, CountRowsAndColumnsAgainstTheNearestImage) {
    EXPECT_EQ(regular_errors(families, {1, 1, 2, 2, 2, 2}, 2), 0);
    // Parent 2 among the children: in block (1, 2) two of the five receive a tie; in block (2, 2) one row of five
    // sends ties, and two columns of five receive them.
    EXPECT_EQ(regular_errors(families, {1, 2, 2, 2, 2, 2}, 2), 2 + (1 + 2));
    // An empty block costs n^2.
    EXPECT_EQ(regular_errors(families, {1, 1, 1, 1, 1, 1}, 2), 36);
}

TEST(RegularErrors, SelfTiesCountOnlyWithAValidDiagonal) {
    const tsmat loops = network(4, {{1, 1}, {2, 2}}, Ties::directed);
    EXPECT_EQ(regular_errors(loops, {1, 1, 1, 1}, 1, false), 0);
    EXPECT_EQ(regular_errors(loops, {1, 1, 1, 1}, 1, true), 2 + 2);
}

TEST(RegularErrors, DescentMovesEachNodeToTheFirstBetterBlock) {
    RegularErrorFit fit(families, 2, false);
    tivec p{1, 2, 2, 2, 2, 2};
    EXPECT_EQ(FirstImprovementDescent(p, 2, fit), 0);
    EXPECT_THAT(std::vector<int>(p.begin(), p.end()), ElementsAre(1, 1, 2, 2, 2, 2));
}

TEST(RegeStart, PricesPairsBySimilarity) {
    const tsmat s = matrix_of({{1, 0.9, 0.2}, {0.9, 1, 0.4}, {0.2, 0.4, 1}});
    int stop = 1;
    // Within {1, 2}: 2 x (1 - 0.9); between: 2 x 0.2 + 2 x 0.4.
    EXPECT_NEAR(RegeStartFit(s, 2)(tivec{1, 1, 2}, stop), 0.2 + 0.4 + 0.8, 1e-6);
    EXPECT_EQ(stop, 0);
    EXPECT_EQ(RegeStartFit(s, 2)(tivec{1, 1, 1}, stop), 9);
}

TEST(TrophicFit, AChainInOrderFitsAndInReverseDoesNot) {
    const tsmat chain = network(3, {{1, 2}, {2, 3}}, Ties::directed);
    int stop = 0;
    TrophicBlockFit fit(chain, 3, false);
    EXPECT_EQ(fit(tivec{1, 2, 3}, stop), 0);
    // Reversed, both ties lie in null blocks (two nodes each), and both links of the chain lack their two nodes.
    EXPECT_EQ(fit(tivec{3, 2, 1}, stop), 2 + 2 + 2 + 2);
    // A tie within a level counts through its two nodes; neither of them feeds the next level, nor is it fed.
    EXPECT_EQ(TrophicBlockFit(network(3, {{1, 2}}, Ties::directed), 2, false)(tivec{1, 1, 2}, stop), 2 + (2 + 1));
}

}  // namespace
}  // namespace kovalt::test
