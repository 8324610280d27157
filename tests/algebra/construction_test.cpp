/*
 * Covers the calls that build matrices: repeated patterns, constant and identity matrices,
 * standard graphs, and two networks joined into one. Results are read back from the saved dataset,
 * as a single matrix or as a whole stack when the number of levels matters. The last test collects
 * sizes and arguments that must be refused with a complaint and without a new file.
 */
#include "algebra/algebra_test.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using Construction = AlgebraTest;

TEST_F(Construction, FillRepeatsAPatternInEveryDimension) {
    write_dataset("x", {{1, 2, 3}, {4, 5, 6}});
    // Row, column and level numbers wrap around the source separately: with a source of 2 by 3,
    // cell (3, 4) takes the value of cell (1, 1).
    EXPECT_TRUE(has_cells(value_of("fill(x 4 6)"),
                          {{1, 2, 3, 1, 2, 3}, {4, 5, 6, 4, 5, 6}, {1, 2, 3, 1, 2, 3}, {4, 5, 6, 4, 5, 6}}));
    write_stack("two", {{{1}}, {{2}}});
    type("y = fill(two 1 2 3)");
    // The third level wraps around to the first of the two.
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{1, 1}}, {{2, 2}}, {{1, 1}}}));
    // A size below the source's cuts it off, so the third column is dropped, while the single
    // level is repeated three times.
    type("y = fill(x 2 2 3)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>(3, Rows{{1, 2}, {4, 5}})));
}

TEST_F(Construction, MakeMatricesOfOneValue) {
    // The value comes first for mat, then rows, columns and matrices. Sizes left out are 1, and an
    // x keeps a place without giving a size: ones(1 x 2) makes two matrices of one cell.
    const std::pair<const char*, std::vector<Rows>> cases[] = {
        {"mat(5 2 3)", {{{5, 5, 5}, {5, 5, 5}}}},
        {"mat(na 2 2)", {{{NA, NA}, {NA, NA}}}},
        {"mat()", {{{NA}}}},
        {"ones(3)", {{{1}, {1}, {1}}}},
        {"ones(1 x 2)", {{{1}}, {{1}}}},
        {"zeros(2 2 2)", {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}}},
        {"zeroes(1 2)", {{{0, 0}}}},
        {"id()", {{{1}}}},
        {"identity(3 2)", {identity_rows(3), identity_rows(3)}},
    };
    for (const auto& [call, stack] : cases) {
        // These calls must succeed silently, with neither a message nor a transcript entry.
        EXPECT_EQ(shown_by(std::string("y = ") + call), "") << call;
        EXPECT_EQ(read_stack("y"), stack) << call;
    }
    type("y = id(2)");
    EXPECT_EQ(read_dataset("y").title, "Identity matrix");
}

TEST_F(Construction, MakeStandardGraphs) {
    // The smallest sizes are the edge cases. A cycle of two is one tie with value 1, not 2, and a
    // cycle of one is a loop on itself, whereas a path or star of one has no tie.
    const std::pair<const char*, Rows> cases[] = {
        {"makec(3)", {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
        {"cycle(4)", {{0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}}},
        {"makecy(2)", {{0, 1}, {1, 0}}},
        {"cycle(1)", {{1}}},
        {"path(3)", {{0, 1, 0}, {1, 0, 1}, {0, 1, 0}}},
        {"makep(1)", {{0}}},
        {"star(4 x)", {{0, 1, 1, 1}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}},
        {"makes(1)", {{0}}},
    };
    for (const auto& [call, cells] : cases) {
        EXPECT_TRUE(has_cells(value_of(call), cells)) << call;
        EXPECT_EQ(read_dataset("y").nm(), 1) << call;
    }
    type("y = makec(2 3)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>(3, Rows{{0, 1}, {1, 0}})));
}

TEST_F(Construction, AttachJoinsTwoNetworksByOneEdge) {
    write_dataset("a", network(3, {{1, 2}}));
    write_dataset("b", network(3, {{2, 3}}), {{"x", "", "z"}});
    const tsmat y = value_of("attach(a 3 b 1)");
    // The nodes of b follow the three of a, so its node 1 becomes node 4 and the joining edge
    // fills cells (3, 4) and (4, 3).
    EXPECT_TRUE(has_cells(y, {{0, 1, 0, 0, 0, 0},
                              {1, 0, 0, 0, 0, 0},
                              {0, 0, 0, 1, 0, 0},
                              {0, 0, 1, 0, 0, 0},
                              {0, 0, 0, 0, 0, 1},
                              {0, 0, 0, 0, 1, 0}}));
    // A node without a label gets its number within its own network: the second of b is "2", not
    // "5".
    EXPECT_THAT(texts_of(y.rdvn), ElementsAre("1", "2", "3", "x", "2", "z"));
    expect_failure("y = attach(a 4 b 1)", "A has no node 4");
    expect_failure("y = attach(a 1 b)", "Need a second node number to match first");
    expect_failure("y = attach(a one b 1)", "Need a node number to match");
}

TEST_F(Construction, RefuseSizesThatMakeNoDataset) {
    write_dataset("x", {{1}});
    // Zero and negative sizes get different complaints, and 100000 by 100000, or 10^10 cells, is
    // refused for its size. As no case may save y, each one starts without that file and would
    // reveal it if it appeared.
    const std::pair<const char*, const char*> cases[] = {
        {"y = fill(x 0 5)", "ERROR: No dimensions specified. (e.g. FILL(X 10 10) )"},
        {"y = fill(x 2 two)", "Not a valid integer: TWO"},
        {"y = fill(x -2 2)", "ERROR: The number of rows cannot be negative: -2"},
        {"y = fill(nosuch 2 2)", "NOSUCH"},
        {"y = mat(five 2 2)", "Not a valid floating point value: FIVE"},
        {"y = mat(1 2 -1)", "ERROR: The number of columns cannot be negative: -1"},
        {"y = ones(2 2 0)", "ERROR: The number of matrices must be at least 1: 0"},
        {"y = zeros(-3)", "ERROR: The number of rows cannot be negative: -3"},
        {"y = id(-1)", "ERROR: The number of rows cannot be negative: -1"},
        {"y = makec(five)", "Not a valid integer: FIVE"},
        {"y = path(-4)", "ERROR: The number of nodes cannot be negative: -4"},
        {"y = star()", "Syntax is -><outfile> = star(<numnodes> [<num matrices>])"},
        {"y = cycle(3 -1)", "ERROR: The number of matrices cannot be negative: -1"},
        {"y = zeros(100000 100000)", "ERROR: A dataset of 100000 by 100000 by 1 cells is too large to hold in memory."},
        {"y = makec(100000)", "too large to hold in memory"},
    };
    for (const auto& [line, complaint] : cases) expect_failure(line, complaint);
}

}  // namespace
}  // namespace kovalt::test
