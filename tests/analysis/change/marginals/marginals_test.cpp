/*
 * Tests the routines that fit or draw matrices with given row and column totals, first directly
 * and then through their commands. Random results are checked in three ways: by replaying the
 * draws with an equally seeded generator, by weighing every possible row, or by the totals that
 * each draw must keep. The command tests write their input, play a script, and compare log, labels
 * and cells, with refused input leaving no output dataset.
 */
#include <algorithm>
#include <bit>
#include <numeric>

#include "analysis/change/marginals/commands.h"
#include "analysis/change/marginals/marginal_draws.h"
#include "driver/command_test.h"
#include "platform/error.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

timat integers_of(const Rows& rows) {
    // The width comes from the first row, so there has to be at least one row and all must be
    // equally long.
    timat m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) m(i, j) = static_cast<int>(rows[i - 1][j - 1]);
    }
    return m;
}

std::pair<std::vector<double>, std::vector<double>> sums_of(const Rows& m) {
    std::vector<double> rows(m.size()), columns(m[0].size());
    for (std::size_t i = 0; i < m.size(); ++i) {
        // One pass fills both lists: the cell counts once towards its row and once towards its
        // column.
        for (std::size_t j = 0; j < m[i].size(); ++j) rows[i] += m[i][j], columns[j] += m[i][j];
    }
    return {rows, columns};
}

TEST(FitToMarginals, SwitchesCellsWhileThatLowersTheMisfit) {
    const std::tuple<Rows, Rows, std::int64_t> cases[] = {
        {{{0, 1}, {1, 0}}, {{1, 0}, {0, 1}}, 0},
        {{{1, 1}, {1, 1}}, {{2, 0}, {0, 2}}, 0},
        {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, 0},
        {{{1, 3}, {3, 1}}, {{4, 0}, {0, 4}}, 0},
        {{{1, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}, 0},
        {{{2, 0}, {0, 0}}, {{2, 0}, {0, 0}}, 0},
        // A lone 1 can only become 0 or 2, both a misfit of 1 in its row and its column.
        {{{1}}, {{0}}, 2},
    };
    for (const auto& [input, expected, fit] : cases) {
        // In the cases with a fit of 0, the expected cells have the same row and column sums as
        // the input. For example, {1, 3}, {3, 1} and {4, 0}, {0, 4} both sum to 4 in each row and
        // column.
        const FittedMarginals fitted = FitToMarginals(integers_of(input));
        EXPECT_TRUE(has_cells(fitted.cells, expected));
        EXPECT_EQ(fitted.fit, fit);
    }
}

TEST(ColumnMarginalMatrix, DrawsEachCellAgainstItsColumnShare) {
    const std::vector<int> totals{4, 0, 2, 8, 3, 8, 1};
    // Both generators start from the same seed, so the test can repeat the draws that the function
    // makes.
    SystemGenerator generator(17), replay(17);
    const timat m = column_marginal_matrix(totals, 8, generator);
    Rows expected(8, std::vector<double>(7));
    for (auto& row : expected) {
        // A row with fewer than five 1s is drawn again as a whole, and a rejected row still uses
        // up seven draws. Totals of 8 over 8 rows always give a 1 and a total of 0 never does, so
        // three of the other four columns have to come up each time. Replaying fewer draws would
        // put all later rows out of step.
        for (int ones = 0; ones < 5;) {
            ones = 0;
            for (int b = 0; b < 7; ++b) ones += row[b] = replay.real() < totals[b] / 8.0;
        }
    }
    EXPECT_TRUE(has_cells(m, expected));
    // Only four columns have a positive total, so no row could ever hold five ties and drawing
    // again would not end.
    EXPECT_THROW(static_cast<void>(column_marginal_matrix(std::vector<int>{3, 3, 3, 3, 0, -1}, 5, generator)), Error);
}

TEST(ColumnMarginalMatrix, ExpectsTheTotalsOfRowsThatHoldFiveTies) {
    // Every row of cells with these chances, weighed by its chance, among those of five 1s or more.
    const auto by_every_row = [](const std::vector<int>& totals, int rows) {
        // Each bit of row stands for one column, so counting up to 2 to the power n visits every
        // possible row once. The work doubles with each column, which keeps the cases here to ten
        // columns at most.
        const int n = static_cast<int>(totals.size());
        std::vector<double> ones(n);
        double standing = 0;
        for (unsigned row = 0; row < 1u << n; ++row) {
            if (std::popcount(row) < 5) continue;
            double chance = 1;
            for (int b = 0; b < n; ++b) {
                // Totals below 0 or above the number of rows are no proper chances and are cut to
                // 0 or 1. The third case relies on this for its -2.
                const double p = std::clamp(totals[b] / double(rows), 0.0, 1.0);
                chance *= (row >> b & 1) != 0 ? p : 1 - p;
            }
            standing += chance;
            for (int b = 0; b < n; ++b) ones[b] += (row >> b & 1) * chance;
        }
        // Dividing by the summed chance of the rows that stand makes the result conditional on
        // five ties. With five columns of 1 over 10 rows, only the full row stands, with a chance
        // of 0.00001. Each column is then expected to total 10, although only 1 was asked.
        for (double& total : ones) total *= rows / standing;
        return ones;
    };
    const std::pair<std::vector<int>, int> cases[] = {
        {{4, 0, 2, 8, 3, 8, 1}, 8},
        {{1, 1, 1, 1, 1}, 10},
        {{-2, 9, 9, 9, 9, 9, 1, 5, 3}, 9},
        {{30, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 30},
    };
    for (const auto& [totals, rows] : cases) {
        const std::vector<double> expected = expected_column_totals(totals, rows);
        const std::vector<double> brute = by_every_row(totals, rows);
        ASSERT_EQ(expected.size(), totals.size());
        for (std::size_t b = 0; b < totals.size(); ++b) EXPECT_NEAR(expected[b], brute[b], 1e-9 * rows) << b;
    }
    // Asked 2, 4, ..., 16 over 40 rows, 200 draws gave means of 10.1, 17.2, 23.0, 26.3, 29.3, 31.5, 33.0 and 34.3.
    const std::vector<double> far_above = expected_column_totals(std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16}, 40);
    // These means add up to 204.7, just above the 40 * 5 = 200 ties that the rows must hold at
    // least, while 72 were asked. They come from sampling, hence the wide tolerance of 0.5.
    const double drawn[] = {10.1, 17.2, 23.0, 26.3, 29.3, 31.5, 33.0, 34.3};
    for (int b = 0; b < 8; ++b) EXPECT_NEAR(far_above[b], drawn[b], 0.5) << b;
    EXPECT_THROW(static_cast<void>(expected_column_totals(std::vector<int>{3, 3, 3, 3, 0}, 5)), Error);
}

TEST(RandomBinaryMatrix, KeepsFeasibleTotalsAndCountsCooccurrences) {
    const Rows observed{{1, 1, 0, 0, 1}, {0, 1, 1, 0, 0}, {1, 0, 1, 1, 0}, {0, 0, 0, 1, 1}, {1, 1, 0, 1, 0}};
    RandomBinaryMatrix random(integers_of(observed));
    SystemGenerator generator(5);
    // The same object is drawn from twenty times, so a draw that lost a total would also show in
    // those after it.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(sums_of(rows_of(random.draw(generator))), sums_of(observed));

    const std::vector<Cooccurrence> together = column_cooccurrences(integers_of({{2, 1, 0}, {1, 1, 3}}));
    // The result is a 3 by 3 table laid out row by row and filled only below the diagonal. Each
    // entry adds up the products of two columns: 2 * 1 + 1 * 1 = 3 for the first two, and 1 * 3 =
    // 3 for each of them with the third.
    EXPECT_EQ(together, (std::vector<Cooccurrence>{0, 0, 0, 3, 0, 0, 3, 3, 0}));
}

class Marginals : public CommandTest {};

TEST_F(Marginals, MatchMarginalsFitsTheRowsAndColumnsOfAnother) {
    write_dataset("net", {{0, 2, 1}, {1, NA, 3}, {2, 2, 0}});
    write_dataset("target", {{9, 1, 2}, {3, 9, 3}, {1, 1, 9}});
    const std::string log = play(R"(
        command MatchMarginals1Click
        set inputfn = net
        set marginalfn = target
        ok)")
                                .log();
    EXPECT_THAT(log, Not(HasSubstr("Failed to converge.")));
    const tsmat fitted = read_dataset("net-MatchedMarg");
    // The missing cell has to stay missing, and the sums below pass over it.
    EXPECT_TRUE(is_missing(fitted(2, 2)));
    const Rows cells = rows_of(fitted);
    std::vector<double> rows(3), columns(3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!is_missing(cells[i][j])) rows[i] += cells[i][j], columns[j] += cells[i][j];
        }
    }
    // The wanted sums leave out the 9s on the target's diagonal: the rows give 1 + 2, 3 + 3 and 1
    // + 1, and the columns 3 + 1, 1 + 1 and 2 + 3.
    EXPECT_THAT(rows,
                ElementsAre(testing::DoubleNear(3, 1e-3), testing::DoubleNear(6, 1e-3), testing::DoubleNear(2, 1e-3)));
    EXPECT_THAT(columns,
                ElementsAre(testing::DoubleNear(4, 1e-3), testing::DoubleNear(2, 1e-3), testing::DoubleNear(5, 1e-3)));
    EXPECT_EQ(stored_type("net-MatchedMarg"), datatype::singledt);

    // A row of zeros fits a total of 0 without trouble, but no scaling can bring it to the 2 that
    // ones asks for. The first run must therefore converge and the second must not.
    write_dataset("zero-row", {{0, 0}, {1, 1}});
    write_dataset("wide", {{1, 2, 3}});
    EXPECT_THAT(play("command MatchMarginals1Click\nset inputfn = zero-row\nset marginalfn = zero-row\n"
                     "set outputfn = z\nok")
                    .log(),
                Not(HasSubstr("Failed")));
    write_dataset("ones", {{0, 2}, {2, 0}});
    EXPECT_THAT(
        play("command MatchMarginals1Click\nset inputfn = zero-row\nset marginalfn = ones\nset outputfn = z\nok").log(),
        HasSubstr("Failed to converge."));
    EXPECT_THAT(
        play("command MatchMarginals1Click\nset inputfn = wide\nset marginalfn = ones\nset outputfn = w\nok").messages,
        ElementsAre(HasSubstr("has 1 rows and 3 columns")));
    EXPECT_FALSE(HeaderFileExists("w"));
}

TEST_F(Marginals, FixedColumnMarginalsTakeTotalsAndLabelsFromADataset) {
    // The totals stand in a column, so the labels of its rows become the column labels of the
    // drawn matrices.
    write_dataset("totals", {{4}, {2}, {9}, {3}, {8}, {1}}, {{"a", "b", "c", "d", "e", "f"}, {"count"}});
    const std::string log = play(R"(
        command Matrixwfixedcolumnmarginals1Click
        set inputfn = totals COL 1
        set pNrows = 3
        set pNmats = 2
        ok)")
                                .log();
    EXPECT_THAT(log, HasSubstr("Number of rows:                         3\n"));
    // Over 9 rows, a row of six cells with these chances stands with all six or with one left out.
    EXPECT_THAT(log, HasSubstr("Rows are drawn again until they hold five ties, so the expected column totals exceed "
                               "those asked for.\nTies expected in each matrix: 45.57, where 27 are asked for.\n"));
    // Column c has a chance of 9 / 9 and is in every row. Column b is asked for 2 but rises to
    // 7.02, since a row that stands can leave out one column at most.
    EXPECT_THAT(log, HasSubstr("    2 b      2.00      7.02 \n    3 c      9.00      9.00 \n"));
    const tsmat first = read_dataset("colmatrices");
    // The form asks for 3 rows, but a column total of 9 needs at least 9, so the matrices are
    // given that many. The log still shows the 3 that was entered.
    EXPECT_EQ(first.nr(), 9);
    EXPECT_EQ(first.nm(), 2);
    EXPECT_EQ(texts_of(first.cdvn), (Texts{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(first.title, "Matrix with column marginals drawn from totals COL 1");

    EXPECT_THAT(
        play("command Matrixwfixedcolumnmarginals1Click\nset inputfn = 1 2 3 4\nset outputfn = few\nok").messages,
        ElementsAre(HasSubstr("Fewer than five")));
    EXPECT_FALSE(HeaderFileExists("few"));
}

TEST_F(Marginals, RandomBinaryMatricesCompareCooccurrences) {
    write_dataset("events", {{1, 1, 0, 0}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 0}},
                  {{"p", "q", "r", "s"}, {"e1", "e2", "e3", "e4"}});
    const std::string log = play(R"(
        command Matrixwfixedmarginals1Click
        set inputfn = events
        set pNmat = 1
        ok)")
                                .log();
    EXPECT_THAT(log, Not(HasSubstr("errors")));
    const tsmat positive = read_dataset("Positive"), negative = read_dataset("Negative");
    EXPECT_EQ(texts_of(positive.rdvn), (Texts{"e1", "e2", "e3", "e4"}));
    for (int a = 1; a <= 4; ++a) {
        for (int b = 1; b <= 4; ++b) {
            // Positive and Negative mark pairs of columns, so they have to be symmetric, hold only
            // 0 or 1 in Positive, and never mark the same pair in both.
            EXPECT_EQ(positive(a, b), positive(b, a));
            EXPECT_TRUE(positive(a, b) == 0 || positive(a, b) == 1);
            EXPECT_FALSE(positive(a, b) == 1 && negative(a, b) == 1);
        }
    }
    const tsmat random = read_dataset("events-Brisane");
    EXPECT_EQ(sums_of(rows_of(random)), sums_of(rows_of(read_dataset("events"))));
    // The expected matrix averages the draws, and with pNmat at 1 the average is that single draw
    // itself.
    EXPECT_EQ(rows_of(read_dataset("2-mode_Expected")), rows_of(random));

    EXPECT_THAT(
        play("command Matrixwfixedmarginals1Click\nset inputfn = events\nset pNmat = 0\nset outputfn = none0\nok")
            .messages,
        ElementsAre(HasSubstr("at least 1")));
    EXPECT_FALSE(HeaderFileExists("none0"));
}

TEST_F(Marginals, RandomBinaryMatricesLeaveOtherValuesWhereTheyStand) {
    // Only the 1s move, and only into cells that held 0 or 1: each row's one 1 can go to column 2 alone. The first
    // row sums past the integer range, and 3e9 loads at its limit.
    write_dataset("big", {{2e9, 1, 2e9}, {0, 1, 3e9}});
    const std::string log = play("command Matrixwfixedmarginals1Click\nset inputfn = big\nset pNmat = 3\nok").log();
    EXPECT_THAT(log, Not(HasSubstr("errors")));
    const Rows kept{{2e9, 1, 2e9}, {0, 1, 2147483646}};
    for (int k = 1; k <= 3; ++k) {
        auto drawn = open_dataset<timatds>("big-Brisane");
        // Each of the three drawn matrices is loaded in turn, because all of them have to equal
        // the input and not just the first.
        drawn.loaddat(k);
        EXPECT_EQ(rows_of(drawn), kept) << k;
    }
    // Every draw repeats the observed cells, so no pair of columns occurs together more or less
    // often than expected, and neither dataset marks one.
    EXPECT_EQ(rows_of(read_dataset("Positive")), (Rows{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(rows_of(read_dataset("Negative")), (Rows{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(Marginals, FixedMarginalsReportTheFitOfTheFinalCells) {
    write_dataset("pair", {{0, 1}, {1, 0}}, {{"x", "y"}});
    const std::string log =
        play([] { ShowMarginalsFittedMatrix(); }, "set inputfn = pair\nset outputfn = fitted\nok").log();
    // Moving both 1s to the diagonal leaves every row and column sum at 1, so the misfit reported
    // after the switches is 0.
    EXPECT_THAT(log, HasSubstr("Final fit (after optimization): 0.000\n"));
    const tsmat fitted = read_dataset("fitted");
    EXPECT_TRUE(has_cells(fitted, {{1, 0}, {0, 1}}));
    EXPECT_EQ(texts_of(fitted.rdvn), (Texts{"x", "y"}));
}

}  // namespace
}  // namespace kovalt::test
