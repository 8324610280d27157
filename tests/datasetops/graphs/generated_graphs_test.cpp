/*
 * Runs the forms that generate a star graph and that shuffle a network under fixed marginals, and
 * checks the datasets they write. Star cells are compared exactly. The shuffled matrices are
 * random, so they are checked by what must hold for each of them: the row and column sums of the
 * input, an empty diagonal and symmetry.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class StarGraph : public CommandTest {};

TEST_F(StarGraph, TiesTheFirstNodeToEveryOther) {
    // The first run succeeds and the second is refused, so the transcript holds one value from the
    // first and one message from the second.
    const Transcript t = play(R"(
        command Makestargraph1Click
        set pNumNodes = 3
        set TypeofGraph = In-Star
        get outputfn
        ok
        command Makestargraph1Click
        set pNumNodes = -2
        ok)");
    EXPECT_THAT(t.values, ElementsAre("Star-100-3"));
    const tsmat star = read_dataset("Star-100-3");
    EXPECT_EQ(star.title, "Star Graph");
    // An in-star points at the centre: nodes 2 and 3 send their ties to node 1, which fills column
    // 1 below the diagonal.
    EXPECT_TRUE(has_cells(star, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(stored_type("Star-100-3"), datatype::integerdt);
    EXPECT_THAT(t.messages, ElementsAre("The number of nodes cannot be negative."));
    EXPECT_FALSE(HeaderFileExists("Star-100-3--2"));
}

class FixedMarginals : public CommandTest {};

// Adds up each column or each row. For columns, rows must not be empty, and no row may be longer
// than the first, which sets the number of totals. For {{1, 2}, {3, 4}} the rows give 3 and 7, the
// columns 4 and 6.
std::vector<double> sums(const Rows& rows, bool of_columns) {
    std::vector<double> totals(of_columns ? rows.front().size() : rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j) totals[of_columns ? j : i] += rows[i][j];
    return totals;
}

TEST_F(FixedMarginals, KeepsRowAndColumnSumsAndSymmetry) {
    const tsmat network = random_network(10, 0.22, Ties::undirected, 3);
    write_dataset("net", network);
    // Steps is typed with a thousands separator, which the form has to accept.
    const Transcript t = play(R"(
        command Matrixwithfixedrowandcolumnmarginals1Click
        set InputFn = net
        set Steps = 1,000
        set Matrices = 3
        ok)");
    const std::vector<Rows> matrices = read_stack("net-rand");
    // An assertion, so that the loop below cannot pass by running over no matrices.
    ASSERT_EQ(matrices.size(), 3u);
    EXPECT_TRUE(read_dataset("net-rand").mdvn.isempty());
    const Rows observed = rows_of(network);
    for (const Rows& m : matrices) {
        EXPECT_EQ(sums(m, false), sums(observed, false));
        EXPECT_EQ(sums(m, true), sums(observed, true));
        for (std::size_t i = 0; i < m.size(); ++i) {
            EXPECT_EQ(m[i][i], 0);
            for (std::size_t j = 0; j < m.size(); ++j) EXPECT_EQ(m[i][j], m[j][i]);
        }
    }

    // Automatic steps: five times the smaller of ties and non-ties off the diagonal.
    // Four nodes, two ties among twelve cells.
    write_dataset("few", {{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}});
    const Transcript automatic = play(R"(
        command Matrixwithfixedrowandcolumnmarginals1Click
        set InputFn = few
        set Steps = 0
        set Matrices = 1
        ok)");
    // Two ties against ten non-ties: the smaller is 2, and five times 2 makes 10 steps. The
    // newline in the expected text keeps 100 from matching.
    EXPECT_THAT(automatic.log(), HasSubstr("Number of steps = 10\n"));

    // A cell beyond the integer range loads at its limit and stays where it stands.
    write_dataset("wide", {{0, 1, 3e9}, {1, 0, 0}, {0, 1, 0}});
    play("command Matrixwithfixedrowandcolumnmarginals1Click\nset InputFn = wide\nset Steps = 50\nok");
    // Indices start at 1, so this is the 3e9 in the first row. Its limit is one below the largest
    // 32-bit signed integer.
    EXPECT_EQ(load_dataset<timat>("wide-rand")(1, 3), 2147483646);
}

}  // namespace
}  // namespace kovalt::test
