/*
 * Checks that the matrices of a stack are averaged by group and that two such averages are
 * compared by correlation and euclidean distance, with a permutation test on the group labels. The
 * fixture writes four 3 by 3 levels and a partition of them. Two tests run the commands for
 * separate and for overlapping groups; the one between them calls aggregate_test directly, with
 * chosen relabellings in place of random ones.
 */
#include "analysis/groups/aggregates/aggregate_proximities.h"

#include <cmath>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Both vectors must have the same length, since x sets the loop bounds for y too. A constant
// vector makes the denominator 0, so the result is not a number.
double pearson(const std::vector<double>& x, const std::vector<double>& y) {
    double mx = 0, my = 0;
    for (std::size_t k = 0; k < x.size(); ++k) mx += x[k] / x.size(), my += y[k] / y.size();
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        sxy += (x[k] - mx) * (y[k] - my), sxx += (x[k] - mx) * (x[k] - mx), syy += (y[k] - my) * (y[k] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

class AggregateProximities : public CommandTest {
protected:
    AggregateProximities() {
        write_stack("waves",
                    {{{0, 1, 2}, {3, 0, 4}, {5, 6, 0}},
                     {{0, 2, 2}, {2, 0, NA}, {4, 6, 0}},
                     {{0, 0, 1}, {1, 0, 1}, {0, 1, 0}},
                     {{0, 3, 3}, {3, 0, 3}, {3, 3, 0}}},
                    {.rows = {"a", "b", "c"}});
        // Levels 1 and 2 form the group coded 5, levels 3 and 4 the one coded 8; the output
        // renumbers them as blocks 1 and 2.
        write_dataset("halves", {{5}, {5}, {8}, {8}});
    }
};

TEST_F(AggregateProximities, AveragesEachGroupOverTheLevelsWithAValue) {
    const std::string log = play(
                                "command Partition2Click\nset Inputfn = waves\nset Partition = halves col 1\n"
                                "set Permutations = 30\nok")
                                .log();
    // Cell (2, 3) of the first group has a value in the first level only.
    const std::vector<double> first{1.5, 2, 2.5, 4, 4.5, 6}, second{1.5, 2, 2, 2, 1.5, 2};
    EXPECT_TRUE(has_cells(read_dataset(OutputPath("agprox1")), {{0, 1.5, 2}, {2.5, 0, 4}, {4.5, 6, 0}}));
    EXPECT_TRUE(has_cells(read_dataset(OutputPath("agprox2")), {{0, 1.5, 2}, {2, 0, 2}, {1.5, 2, 0}}));
    // A 3 by 3 level has six cells off the diagonal, and these are the observations that the
    // comparison uses.
    EXPECT_EQ(read_dataset(OutputPath("reshaped")).nc(), 6);
    EXPECT_THAT(log, HasSubstr("N1 = 2\nN2 = 2\nNumber of observations = 6\n"));
    // The groups differ by 0, 0, 0.5, 2, 3 and 4, and the squares add up to 29.25.
    EXPECT_THAT(log, HasSubstr(fmt::format("Observed correlation: {:.3f}\nObserved euclidean distance: {:.3f}\n",
                                           pearson(first, second), std::sqrt(29.25))));
    EXPECT_THAT(
        log,
        HasSubstr("Level\nBlock Old Code       Members:\n----- --------   ---------------\n    1       5    1 2\n"));
}

TEST_F(AggregateProximities, CountsRelabellingsWithADefinedCorrelationInBothTails) {
    tsmat reshaped = matrix_of({{1, 2, 3}, {2, 2, 2}, {3, 1, 0}, {1, 2, 3}});
    tbmat flags(4, 2);
    for (const int t : {1, 2}) flags(t, 1) = 1;
    for (const int t : {3, 4}) flags(t, 2) = 1;
    // Two relabellings: the observed one again, and one that puts the constant level alone against the rest.
    const std::vector<tivec> orders{{1, 2, 3, 4}, {2, 2, 2, 2}};
    std::size_t next = 0;
    // The callback must be asked exactly as often as there are orders, here twice, or next runs
    // past the end.
    const AggregateTest test = aggregate_test(reshaped, flags, 2, [&](tivec& p) { p = orders[next++]; });
    // The second has the constant level in both groups, so its correlation is undefined and it is not counted.
    EXPECT_EQ(test.counted, 1);
    EXPECT_DOUBLE_EQ(test.p_correlation_large, 1);
    EXPECT_DOUBLE_EQ(test.p_distance_small, 1);
    // The distance of the uncounted relabelling is 0, as level 2 fills both groups; averaging it
    // in would pull this below the observed distance.
    EXPECT_DOUBLE_EQ(test.average_distance, test.observed.distance);

    // With constant cells no relabelling has a correlation, so nothing is counted and the
    // proportions are missing instead of 0 / 0.
    const AggregateTest undefined = aggregate_test(matrix_of({{1, 1}, {1, 1}}), tbmat(2, 2), 3, [](tivec&) {});
    EXPECT_TRUE(is_missing(undefined.p_correlation_large) && is_missing(undefined.p_correlation_small));
}

TEST_F(AggregateProximities, OverlappingGroupsCountLevelsOnceAndSeedFromTheClock) {
    // A nonzero cell means membership whatever its size, so the 2 counts level 2 once. Level 4
    // belongs to neither group and stays out of both averages.
    write_dataset("members", {{1, 0}, {2, 1}, {0, 1}, {0, 0}});
    const std::string script =
        "clock 9\ncommand OverlappingGroups1Click\nset Inputfn = waves\n"
        "set Partition = members\nset Permutations = 40\nok";
    const std::string log = play(script).log();
    EXPECT_THAT(log, HasSubstr("n1 2\nn2 2\n"));
    EXPECT_THAT(log, HasSubstr("Number of random permutations: "));
    // Level 2 is in both groups; levels 3 and 1 in one each.
    EXPECT_TRUE(has_cells(read_dataset(OutputPath("agprox2")), {{0, 1, 1.5}, {1.5, 0, 1}, {2, 3.5, 0}}));

    write_dataset("members", {{1, 0}, {0, 1}});
    // The script sets no inputs, so the dialog must have kept those of the run above for the four
    // levels to be compared with the two rows.
    EXPECT_THAT(play("command OverlappingGroups1Click\nok").messages,
                ElementsAre("ERROR: Group indicator matrix to 2 matrices but the data have 4."));
}

}  // namespace
}  // namespace kovalt::test
