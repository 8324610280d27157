/*
 * Checks the statistics of cross-tabulated networks at three levels: the formulas on small tables
 * worked by hand, the permutation test, and the command that logs and saves the tables. The
 * permutation test is checked the slow way, by replaying its shuffles from the same seed and
 * counting a whole table for each. That replay calls crosstab_statistics itself, so it relies on
 * the first test for the formulas. Table rows stand for x and columns for y.
 */
#include "analysis/hypotheses/dyadic/relational_crosstab.h"

#include <map>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

CrossTable table_of(const Rows& counts, const std::vector<double>& rows, const std::vector<double>& columns) {
    CrossTable table{matrix_of<timat>(counts), tsvec(static_cast<int>(rows.size())),
                     tsvec(static_cast<int>(columns.size()))};
    std::ranges::copy(rows, table.row_values.begin());
    std::ranges::copy(columns, table.column_values.begin());
    return table;
}

TEST(CrossTabStatistics, FollowTheirDefinitions) {
    // a = 6 pairs absent in both, b = 2 only in y, c = 3 only in x, d = 4 in both.
    const CrossTabStatistics binary = crosstab_statistics(table_of({{6, 2}, {3, 4}}, {0, 1}, {0, 1}));
    double chisq = 0;
    const double expected[2][2] = {{8 * 9 / 15., 8 * 6 / 15.}, {7 * 9 / 15., 7 * 6 / 15.}};
    const double observed[2][2] = {{6, 2}, {3, 4}};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) chisq += std::pow(observed[i][j] - expected[i][j], 2) / expected[i][j];
    }
    EXPECT_NEAR(binary.chisq, chisq, 1e-12);
    EXPECT_NEAR(binary.correlation, (6 * 4 - 2 * 3) / std::sqrt(8. * 7 * 9 * 6), 1e-12);
    // Jaccard is d / (b + c + d), which leaves out the 6 pairs absent in both. The entailments
    // divide d by the pairs present in x, 3 + 4, and by those present in y, 2 + 4.
    EXPECT_DOUBLE_EQ(binary.jaccard, 4 / 9.);
    EXPECT_DOUBLE_EQ(binary.entail_xy, 4 / 7.);
    EXPECT_DOUBLE_EQ(binary.entail_yx, 4 / 6.);

    // The missing row counts only in the column totals: expected (1, 1) = 3 * 5 / 10.
    const CrossTabStatistics gappy = crosstab_statistics(table_of({{3, 0}, {0, 3}, {2, 2}}, {0, 2, NA}, {0, 1}));
    const double e11 = 3 * 5 / 10., e12 = 3 * 5 / 10.;
    // Both column totals are 5, so the four expected counts are 1.5. Each of the four cells then
    // adds 1.5 * 1.5 / 1.5 = 1.5, and chi-square is 6.
    EXPECT_NEAR(gappy.chisq, 2 * (std::pow(3 - e11, 2) / e11 + std::pow(0 - e12, 2) / e12), 1e-12);
    EXPECT_NEAR(gappy.correlation, 1, 1e-12);
    // The x value 2 counts as present, and its 3 pairs have y = 1. The missing row does not enter
    // the divisor, or the result would be below 1.
    EXPECT_DOUBLE_EQ(gappy.entail_xy, 1);
    // With no row for a present x the divisor is 0, and the result is missing.
    EXPECT_EQ(crosstab_statistics(table_of({{3, 1}}, {0}, {0, 1})).entail_xy, NA);
}

struct Replay {
    const char* name;
    tsmat x, y;
    CrossTabChoice choice;
};

void expect_replayed(const Replay& c) {
    SCOPED_TRACE(c.name);
    constexpr int permutations = 80;
    const RelationalCrossTab crosstab(c.x, c.y, c.choice);
    // The seed must be the one given to ReplayedShuffles below, or the two sides would compare
    // different permutations.
    const tsmat results = crosstab.test(permutations, 13);
    const CrossTable& observed = crosstab.observed();
    const int n = c.x.nr();
    const auto by_definition = [&](const ReplayedShuffles::Order& p) {
        CrossTable t{timat(observed.row_values.n(), observed.column_values.n()), observed.row_values,
                     observed.column_values};
        // Positions start at 1, so 0 can mean that a value has no row or column in the table; such
        // a pair is not counted. Two missing values match because both are above 1e37, whatever
        // their exact value.
        const auto index = [](const tsvec& list, float v) {
            for (int k = 1; k <= list.n(); ++k) {
                if (list[k] == v || (v > 1e37f && list[k] > 1e37f)) return k;
            }
            return 0;
        };
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < (c.choice.sym ? i : n); ++j) {
                const int a = index(observed.row_values, c.x(i + 1, j + 1));
                // One order relabels the rows and the columns of y together, so y stays the same
                // network under other labels while x keeps its place.
                const int b = index(observed.column_values, c.y(p[i] + 1, p[j] + 1));
                if (i != j && a > 0 && b > 0) ++t.counts(a, b);
            }
        }
        const CrossTabStatistics s = crosstab_statistics(t);
        return std::array{s.chisq, s.correlation, s.jaccard, s.entail_xy, s.entail_yx};
    };
    ReplayedShuffles shuffles(n, 13);
    const auto first = by_definition(shuffles.order());
    std::array<double, 5> ge{}, le{}, counted{};
    for (int t = 0; t < permutations; ++t) {
        const auto permuted = by_definition(shuffles.swap_with_later());
        for (int s = 0; s < 5; ++s) {
            if (permuted[s] >= 1e37) continue;
            // Both values are narrowed to float, so that a difference of rounding in double does
            // not break a tie. A tie adds to both ge and le.
            const float v = static_cast<float>(permuted[s]), o = static_cast<float>(first[s]);
            ++counted[s], ge[s] += v >= o, le[s] += o >= v;
        }
    }
    for (int s = 0; s < 5; ++s) {
        EXPECT_FLOAT_EQ(results(s + 1, 1), first[s]) << s;
        // The observed arrangement counts as one more: 7 of 80 permutations at or above it give 8
        // / 81. Permutations where the statistic is missing are left out of the divisor.
        EXPECT_FLOAT_EQ(results(s + 1, 7), (ge[s] + 1) / (counted[s] + 1)) << s;
        EXPECT_FLOAT_EQ(results(s + 1, 8), (le[s] + 1) / (counted[s] + 1)) << s;
    }
}

TEST(RelationalCrossTab, CountsEachRelabellingAsItsDefinitionDoes) {
    tsmat x = random_network(7, 0.5, Ties::directed, 8), y = random_network(7, 0.4, Ties::directed, 9);
    x(1, 2) = 2, x(3, 5) = 2, y(4, 1) = 3, y(2, 6) = NA, x(6, 7) = NA;
    tsmat sx = random_network(7, 0.5, Ties::undirected, 10), sy = random_network(7, 0.5, Ties::undirected, 11);
    const Replay cases[] = {
        {"missing as a category", x, y, {.naok = true}},
        {"missing left out", x, y, {.naok = false}},
        {"symmetric", sx, sy, {.sym = true}},
    };
    for (const Replay& c : cases) expect_replayed(c);
}

TEST(RelationalCrossTab, WithoutPermutationsOrAnObservedValueThereAreNoProportions) {
    const tsmat none(4, 4), some = random_network(4, 0.5, Ties::directed, 2);
    // With no tie in x the correlation has no variation to work on and the entailment from x has
    // divisor 0, so rows 2 and 4 are missing even in the first column.
    const tsmat results = RelationalCrossTab(none, some, {}).test(0, 1);
    EXPECT_TRUE(has_cells(results, {{0, NA, NA, NA, NA, NA, NA, NA},
                                    {NA, NA, NA, NA, NA, NA, NA, NA},
                                    {0, NA, NA, NA, NA, NA, NA, NA},
                                    {NA, NA, NA, NA, NA, NA, NA, NA},
                                    {0, NA, NA, NA, NA, NA, NA, NA}}));
    const tsmat tested = RelationalCrossTab(none, some, {}).test(10, 1);
    EXPECT_TRUE(is_missing(tested(4, 2)) && is_missing(tested(4, 7)));
    // Chi-square is 0 in the permutations too, so all 10 tie with the observed value and give (10
    // + 1) / (10 + 1).
    EXPECT_FLOAT_EQ(tested(1, 8), 1);
}

class CrossTabCommand : public CommandTest {
protected:
    CrossTabCommand() {
        write_dataset("a", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
        write_dataset("b", {{0, 1, 1}, {0, 0, NA}, {1, 0, 0}});
        write_dataset("c", {{0, 2, 0}, {1, 0, 1}, {2, 0, 0}});
    }
};

TEST_F(CrossTabCommand, CrossClassifiesEveryPairAndSavesTheTables) {
    const Transcript t = play(
        "command QAPRelationalCrosstabs1Click\nset Memo1 = |a||b|c\nset pNumPerm = 10\n"
        "set pMissing = on\nok");
    const std::string& log = t.log();
    EXPECT_THAT(log, HasSubstr("Data Matrices:                          \n                                        b\n"
                               "                                        c\n# of Permutations:"));
    EXPECT_THAT(log, HasSubstr("Cross-Tab of b (rows|X-Var) * a (columns|Y-Var)"));
    EXPECT_THAT(log, HasSubstr("Cross-Tab of c (rows|X-Var) * a (columns|Y-Var)"));
    EXPECT_THAT(log, HasSubstr("Cross-Tab of c (rows|X-Var) * b (columns|Y-Var)"));
    EXPECT_THAT(log, HasSubstr("Statistics for c * b (10 permutations)"));
    EXPECT_THAT(log, HasSubstr("Note: Correlation statistic always ignores missing values.\n"));
    const tsmat ba = read_dataset("b_a-RCT");
    // The rows are b = 0, 1 and missing. Off the diagonal b is 1 in three pairs, one with a = 0
    // and two with a = 1, and the missing b meets a = 1.
    EXPECT_TRUE(has_cells(ba, {{2, 0}, {1, 2}, {0, 1}}));
    EXPECT_EQ(texts_of(ba.rdvn), (Texts{"0", "1", "NA"}));
    EXPECT_TRUE(has_cells(read_dataset("c_b-RCT"), {{1, 1, 0}, {1, 0, 1}, {0, 2, 0}}, 0));
}

TEST_F(CrossTabCommand, RefusesNetworksThatDoNotFit) {
    write_dataset("pair", {{0, 1}, {1, 0}});
    write_dataset("wide", {{0, 1, 1}, {1, 0, 1}});
    const std::pair<std::string, std::string> table[] = {
        {"a|wide", "Some of your matrices are not square. The relational crosstab technique demands square matrices."},
        {"a|pair",
         "Some of your matrices are not the same size as the others. You can only QAP matrices with the "
         "same dimensions"},
        {"a|absent", "Dataset absent not found."},
    };
    for (const auto& [list, message] : table) {
        const Transcript t = play("command QAPRelationalCrosstabs1Click\nset Memo1 = " + list + "\nok");
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_THAT(t.logs, IsEmpty());
    }
    EXPECT_THAT(play("command QAPRelationalCrosstabs1Click\nset Memo1 = a\nok").log(), Not(HasSubstr("Cross-Tab")));
}

}  // namespace
}  // namespace kovalt::test
