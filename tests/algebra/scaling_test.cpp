/*
 * Runs the functions that rescale cells or sum them into degrees, on datasets small enough to work
 * out by hand. Tables of calls share one input, so a case differs from its neighbour in its
 * keywords alone. Most inputs hold a missing cell, which must neither enter a divisor nor turn
 * into a number.
 */
#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using Scaling = AlgebraTest;

TEST_F(Scaling, DivideByTheLargestOrBySums) {
    // The largest cell, 4, divides the whole matrix, or the largest of each row divides that row,
    // where 1 leaves row 2 as it was. A largest value of -1 changes nothing, while rowst does
    // divide by the negative sum -1.
    write_dataset("x", {{2, 4, NA}, {1, -2, 0}});
    write_dataset("negative", {{-1, -2}});
    const std::pair<const char*, Rows> cases[] = {
        {"divbyl(x)", {{0.5, 1, NA}, {0.25, -0.5, 0}}},   {"divbyl(x row lev)", {{0.5, 1, NA}, {1, -2, 0}}},
        {"divbyl(x m r)", {{0.5, 1, NA}, {1, -2, 0}}},    {"divbyl(negative)", {{-1, -2}}},
        {"rowst(x)", {{1 / 3., 2 / 3., NA}, {-1, 2, 0}}}, {"colst(x)", {{2 / 3., 2, NA}, {1 / 3., -1, 0}}},
    };
    for (const auto& [call, cells] : cases) EXPECT_TRUE(has_cells(value_of(call), cells)) << call;
    // A column that sums to 0 keeps its zeros instead of being divided by 0.
    write_dataset("zeros", {{0, 1}, {0, 1}});
    EXPECT_TRUE(has_cells(value_of("colst(zeros)"), {{0, 0.5}, {0, 0.5}}));
    expect_failure("y = divbyl(x row)", "ROW LEV, LEV ROW, ROW MAT or MAT ROW");
    expect_failure("y = divbyl(x col lev)", "ROW LEV, LEV ROW, ROW MAT or MAT ROW");
    expect_failure("y = rowst(nosuch)", "Unable to open NOSUCH");
}

TEST_F(Scaling, ZScoresWithinRowsColumnsOrTheMatrix) {
    // The deviation divides by the number of cells: 1, 3, 5, 5, 2 have mean 3.2 and deviation 1.6,
    // so 1 becomes -1.375. Column 3 has a single value, hence no spread and no score.
    write_dataset("x", {{1, 3, NA}, {5, 5, 2}});
    const std::pair<const char*, Rows> cases[] = {
        {"zsc(x row)", {{-1, 1, NA}, {0.707107, 0.707107, -1.414214}}},
        {"zsc(x columns)", {{-1, -1, NA}, {1, 1, NA}}},
        {"zscore(x)", {{-1.375, -0.125, NA}, {1.125, 1.125, -0.75}}},
        {"zsc(x lev)", {{-1.375, -0.125, NA}, {1.125, 1.125, -0.75}}},
    };
    for (const auto& [call, cells] : cases) EXPECT_TRUE(has_cells(value_of(call), cells)) << call;
    write_stack("two", {{{1, 5}, {3, 5}}, {{0, 2}, {4, 2}}}, {.matrices = {"Then", "Now"}});
    type("y = zsc(two col)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{-1, NA}, {1, NA}}, {{-1, NA}, {1, NA}}}));
    EXPECT_THAT(texts_of(read_dataset("y").mdvn), ElementsAre("Then", "Now"));
    expect_failure("y = zsc(?)", "Syntax is <output> = zscore(<matrix> [ROW|COL|LEV])");
}

TEST_F(Scaling, DegreesLeaveTheDiagonalOut) {
    // Row a of Work holds 1 1 0, but its first cell is the diagonal, so the degree is 1. A missing
    // cell off the diagonal makes the degree missing. A matrix gives one column, under its label.
    write_stack("x", {{{1, 1, 0}, {1, 0, 1}, {NA, 1, 0}}, {{0, 2, 2}, {0, 0, 0}, {1, 0, 1}}},
                {{"a", "b", "c"}, {}, {"Work", "Play"}});
    const tsmat y = value_of("deg(x)");
    EXPECT_TRUE(has_cells(y, {{1, 4}, {2, 0}, {NA, 1}}));
    EXPECT_THAT(texts_of(y.cdvn), ElementsAre("Work", "Play"));
    EXPECT_THAT(texts_of(y.rdvn), ElementsAre("a", "b", "c"));
    write_dataset("wide", {{1, 1, 1, 1, 1}});
    const tsmat wide = value_of("outd(wide)");
    EXPECT_TRUE(has_cells(wide, {{5}}));
    EXPECT_THAT(texts_of(wide.cdvn), ElementsAre("Degree"));
}

}  // namespace
}  // namespace kovalt::test
