/*
 * Checks how pairs of network slices become regression cases, and how those cases are summarised.
 * ChangeCases takes one ego and a range of transitions and gives a table with a row for each
 * alter, where a missing dependent value keeps the alter out of the analysis. The expected cells
 * are worked out by hand on the four-node slices of three_slices, and the last test feeds
 * hand-made tables to regress_changes and average_points.
 */
#include "analysis/change/ict/change_cases.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using V = ChangeVariable;

/// Ego 1 keeps its tie to 2 and forms ties to 3 and 4; the cell from 4 to 1 is missing at first.
tsmat3 three_slices() {
    const Rows first{{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {NA, 0, 0, 0}};
    const Rows later{{0, 1, 1, 1}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    tsmat3 slices(4, 4, 3);
    // The second and third slices are equal, so the second transition changes no tie.
    for (int k = 1; k <= 3; ++k) {
        const Rows& cells = k == 1 ? first : later;
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j) slices(k, i, j) = static_cast<float>(cells[i - 1][j - 1]);
        }
    }
    return slices;
}

ChangeCaseTable cases_of(TieProcess process, std::vector<ChangeVariable> variables, int ego = 1, int t = 1) {
    static const tsmat3 slices = three_slices();
    const ChangeCases cases(slices, std::nullopt,
                            {.process = process, .ties = ModelledTies::outgoing, .variables = std::move(variables)});
    // Passing t as both ends of the range limits the table to one transition, which leaves one row
    // per alter.
    return cases.cases(ego, t, t);
}

/// Missing cells of either precision as NA.
std::vector<double> column(const ChangeCaseTable& table, int c) {
    std::vector<double> values;
    for (int r = 1; r <= table.variables.nr(); ++r) {
        const double value = c == 0 ? table.dv[r] : table.variables(r, c);
        // The tests compare whole vectors with ==, so every missing cell has to become the same NA
        // value first.
        values.push_back(is_missing(value) ? NA : value);
    }
    return values;
}
std::vector<double> dv_of(const ChangeCaseTable& table) { return column(table, 0); }

TEST(ChangeCases, FormationMeasuresTheUntiedAltersOfTheEarlierSlice) {
    const ChangeCaseTable table =
        cases_of(TieProcess::formation,
                 {V::intercept, V::reciprocity, V::structural_holes, V::k_reach, V::high_indegree_alters,
                  V::transitivity, V::cycles, V::friend_of_friends, V::betweenness, V::categorical_homophily});
    // Alter 1 is ego itself and alter 2 is already tied, so neither can be formed. Ties to 3 and 4
    // both appear in the second slice.
    EXPECT_EQ(dv_of(table), (std::vector<double>{NA, NA, 1, 1}));
    // By hand on the first slice: a three-cycle 1-2-3, and 4 whose only cell towards 1 is missing, which is no tie.
    const std::vector<std::vector<double>> expected{{NA, 1, 1, 1},  {NA, NA, 1, 0},  {NA, NA, 0, 2}, {NA, NA, 0, 1},
                                                    {NA, NA, 1, 0}, {NA, NA, 1, 0},  {NA, NA, 0, 0}, {NA, NA, 1, 0},
                                                    {NA, NA, 0, 2}, {NA, NA, NA, NA}};
    // Each inner list is one variable over the four alters, so it is a column of the table. For
    // k_reach, a tie to 3 adds nothing because 2 already leads there, while a tie to 4 adds one
    // node. For betweenness, a tie to 4 puts ego on the paths from 2 and from 3 to 4, which adds
    // 2. Homophily is missing throughout because no attribute is given.
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(column(table, c), expected[c - 1]) << c;
}

TEST(ChangeCases, DissolutionNegatesAndRemovesTheArc) {
    const ChangeCaseTable table = cases_of(TieProcess::dissolution, {V::intercept, V::k_reach, V::friend_of_friends});
    EXPECT_EQ(dv_of(table), (std::vector<double>{NA, 0, NA, NA}));  // the tie to 2 is kept
    // Ego reaches 2 and then 3 through its one tie, so taking the tie away loses two nodes.
    EXPECT_EQ(column(table, 2), (std::vector<double>{NA, -2, NA, NA}));
    EXPECT_EQ(column(table, 3), (std::vector<double>{NA, NA, NA, NA}));  // ego has no other alter than 2
}

TEST(ChangeCases, KeptTiesCountWhenAskedAndValuedChangesCount) {
    tsmat3 slices(2, 2, 2);
    slices(1, 1, 2) = 1;
    slices(2, 1, 2) = 2;
    const auto dv = [&](TieProcess process, bool count) {
        return ChangeCases(slices, std::nullopt, {.process = process, .count_non_changes = count, .variables = {}})
            .cases(1, 1, 1)
            .dv[2];
    };
    // The tie goes from 1 to 2: its value changes, but it is neither dissolved nor newly formed.
    // Formation leaves such a pair out unless non-changes are counted, and then it scores 0.
    EXPECT_EQ(dv(TieProcess::change, false), 1);
    EXPECT_EQ(dv(TieProcess::dissolution, false), 0);
    EXPECT_TRUE(is_missing(dv(TieProcess::formation, false)));
    EXPECT_EQ(dv(TieProcess::formation, true), 0);
}

TEST(ChangeCases, EachTransitionIsMeasuredOnItsOwnEarlierSlice) {
    // Node 1 sends one tie in the first slice and three in the second.
    const ChangeCaseTable table = cases_of(TieProcess::formation, {V::high_outdegree_alters}, 2, 2);
    EXPECT_EQ(table.variables(1, 1), 3);
}

TEST(ChangeCases, AttributesNeedBothValuesAndMatchWithinATolerance) {
    const tsmat3 slices = three_slices();
    const ChangeCases cases(slices, tsvec{1, 1.00001f, 3, static_cast<float>(NA)},
                            {.variables = {V::categorical_homophily, V::status_difference}});
    // Alter 3 has the value 3 against ego's 1, so it is no match and the difference is 2. Alter 4
    // has no value, which leaves both measures missing.
    const ChangeCaseTable table = cases.cases(1, 1, 1);
    EXPECT_EQ(column(table, 1), (std::vector<double>{NA, NA, 0, NA}));
    EXPECT_EQ(column(table, 2), (std::vector<double>{NA, NA, 2, NA}));
}

TEST(ChangeRegressionAndPoints, InterceptAloneGivesTheRate) {
    ChangeCaseTable table{tevec{1, 0, 0, 1, NA}, matrix_of(Rows{{1}, {1}, {1}, {1}, {1}})};
    const ChangeRegression fit = regress_changes(table);
    EXPECT_EQ(fit.cases, 4);
    EXPECT_EQ(fit.changes, 2);
    EXPECT_NEAR(fit.rsquare, 0, 1e-9);
    EXPECT_NEAR(fit.coefficients[1], 0.5, 1e-6);

    table.variables = matrix_of(Rows{{4}, {1}, {2}, {NA}, {9}});
    // The changed rows 1 and 4 hold 4 and a missing cell, so their mean is 4. The unchanged rows
    // hold 1 and 2, with a mean of 1.5. The 9 stays out because its dependent value is missing.
    EXPECT_THAT(average_points(table), testing::ElementsAre(4 - 1.5));
    // With no change at all the dependent value does not vary, so there is no variance to explain
    // and no changed row to average.
    table.dv = tevec{0, 0, 0, 0, 0};
    EXPECT_TRUE(is_missing(regress_changes(table).rsquare));
    EXPECT_TRUE(is_missing(average_points(table)[1]));
}

}  // namespace
}  // namespace kovalt::test
