/*
 * Runs grouping and state-transition calls through the algebra command line and compares the saved
 * datasets with cells worked out by hand. Refused input must show its complaint and add no file.
 * Later lines reuse datasets written earlier in the same test, so their order matters.
 */
#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using Aggregation = AlgebraTest;

TEST_F(Aggregation, BlocksOfANetworkByAPartition) {
    write_stack("x", {{{9, 1, 2, 3}, {4, 9, 5, 6}, {7, 8, 9, NA}, {1, 2, 3, 9}},
                      {{0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}}});
    write_dataset("p", {{2}, {1}, {2}, {1}});
    // The diagonal counts only with yes or diag: block (1, 1) sums 6 + 2 = 8, or 26 with its two
    // 9s. A missing cell leaves both sum and count, so block (2, 1) averages (1 + 3 + 8) / 3 = 4.
    const std::pair<const char*, Rows> cases[] = {
        // Group 1 holds nodes 2 and 4, group 2 nodes 1 and 3.
        {"aggby(x p)", {{8, 13}, {12, 9}}},       {"aggby(x p avg)", {{4, 3.25}, {4, 4.5}}},
        {"aggby(x p min)", {{2, 1}, {1, 2}}},     {"aggby(x p max)", {{6, 5}, {8, 7}}},
        {"aggby(x p yes)", {{26, 13}, {12, 27}}}, {"aggregateby(x p diag)", {{26, 13}, {12, 27}}},
    };
    for (const auto& [call, cells] : cases) EXPECT_TRUE(has_cells(value_of(call), cells)) << call;
    type("y = aggby(x p)");
    EXPECT_TRUE(has_cells(read_dataset("y", 2), {{0, 4}, {4, 0}}));
    EXPECT_THAT(texts_of(read_dataset("y").rdvn), ElementsAre("1", "2"));

    write_dataset("gaps", {{0, NA}, {NA, 0}});
    write_dataset("each", {{1}, {2}});
    // No block has a valid cell off the diagonal, and such a block averages to 0, not NA.
    EXPECT_TRUE(has_cells(value_of("aggby(gaps each avg)"), {{0, 0}, {0, 0}}));
    expect_failure("y = aggby(x each)", "Dimensions don't match");
    write_dataset("wide", {{1, 2}});
    expect_failure("y = aggby(wide p)", "Matrix not square.");
}

TEST_F(Aggregation, TransitionsBetweenConsecutiveStates) {
    write_dataset("s", {{1}, {2}, {2}, {3}, {1}});
    // Rows are the state left and columns the state entered: 1 to 2, 2 to 2, 2 to 3, 3 to 1.
    EXPECT_TRUE(has_cells(value_of("transition(s)"), {{0, 1, 0}, {0, 1, 1}, {1, 0, 0}}));
    write_dataset("gap", {{1}, {5}});
    expect_failure("y = transition(gap)", "ERROR: The states of GAP must be numbered from 1 to 2");
    write_dataset("unknown", {{1}, {NA}});
    expect_failure("y = transition(unknown)", "it holds a missing value");
}

}  // namespace
}  // namespace kovalt::test
