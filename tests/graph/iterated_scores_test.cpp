/*
 * Checks scores that are worked out from the partners' scores pass after pass. Small matrices have
 * their expected values written as shares, and a random network compares fifty passes with closed
 * forms. Each iterating call takes the scores of the pass before.
 */
#include "graph/alignment.h"
#include "graph/nwc.h"
#include "platform/error.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

std::vector<double> reals(const tdvec& scores) { return {scores.begin(), scores.end()}; }

TEST(Nwc, SubtractsSharesOfThePartnersTotals) {
    const tsmat a = matrix_of({{0, 1, 3}, {NA, 0, 1}, {0, 0, 5}});
    const NwcScores initial = NwcInitialScores(a, Scaling::raw);
    // The partner's total leaves out its self-tie: column 3 adds up to 3 + 1 = 4, so node 1 loses
    // 3/4, but node 3 still loses 5/4 through its own self-tie.
    EXPECT_THAT(initial.rows, are_near({2 - 1 - 0.75, 2 - 0.25, 2 - 1.25}));
    EXPECT_THAT(initial.columns, are_near({2, 2 - 0.25, 2 - 0.75 - 1})) << "node 3 sends nothing but its self-tie";
    EXPECT_THAT(NwcInitialScores(a, Scaling::normalized).rows, are_near({0.125, 0.875, 0.375}));

    const NwcScores next = NwcIterate(a, {{4, 2, 9}, {9, 1, 4}}, Scaling::raw);
    EXPECT_THAT(next.rows, are_near({1 - 1 - 3, 1 - 1, 1 - 5}));
    EXPECT_THAT(next.columns, are_near({1, 1 - 1, 1 - 3 - 2}));
    EXPECT_THAT(NwcInitialScores(tsmat(1, 1), Scaling::normalized).rows, are_near({1}));
}

TEST(Nwci, PassesConvergeToTheClosedForms) {
    tsmat a = random_network(12, 0.3, Ties::directed, 4);
    a(2, 5) = missing_as<float>;
    NwcScores same = NwcInitialScores(a, Scaling::normalized), opposite = same;
    for (int pass = 0; pass < 50; ++pass) {
        same = NwciIterateSame(a, same);
        opposite = NwciIterateOpp(a, opposite);
    }
    EXPECT_THAT(NwciKatzScores(a), are_near(reals(same.rows)));
    const NwcScores closed = NwciKatzRowColumnScores(a);
    EXPECT_THAT(closed.rows, are_near(reals(opposite.rows)));
    EXPECT_THAT(closed.columns, are_near(reals(opposite.columns)));
}

TEST(Alignment, CountsPassesUntilNothingMoves) {
    const tsmat path = network(3, {{1, 2}, {2, 3}}, Ties::directed);
    const std::tuple<int, int, std::vector<double>> cases[] = {{9, 3, {1, 1, 1}}, {1, 2, {1, 1, 0}}, {0, 1, {0, 0, 0}}};
    for (const auto& [limit, passes, scores] : cases) {
        // With limit 9 two passes carry the 1 to nodes 2 and 3, and a third finds no change. A run
        // cut off by its limit reports one pass more than the limit.
        const Alignment result = AlignmentScores(path, {1, 0, 0}, {limit});
        EXPECT_EQ(result.passes, passes);
        EXPECT_THAT(result.scores, are_near(scores));
    }
    EXPECT_THROW(AlignmentScores(path, {1, 0}, {9}), Error);
}

TEST(Alignment, TurnsTiesIntoSharesAndRescalesOnlyFreeNodes) {
    const tsmat a = matrix_of({{0, 3, 4}, {1, NA, 0}, {NA, 0, 0}});
    // Node 1 keeps its 2. Its tie of 3 to node 2 is taken whole or divided by the column total 3,
    // the row total 7 or the matrix total 8.
    const std::pair<TieShares, double> cases[] = {
        {TieShares::none, 6}, {TieShares::of_column, 2}, {TieShares::of_row, 6. / 7}, {TieShares::of_matrix, 6. / 8}};
    for (const auto& [shares, second] : cases)
        EXPECT_NEAR(AlignmentScores(a, {2, 0, 0}, {9, shares}).scores[2], second, 1e-6);
    // Nodes 2 and 3 get 6 and 8, divided by their length 10; node 1 is not part of that length.
    EXPECT_THAT(AlignmentScoresItalign(a, {2, 0, 0}, {9, TieShares::none}).scores, are_near({2, 0.6, 0.8}));
}

}  // namespace
}  // namespace kovalt::test
