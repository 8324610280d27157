/*
 * Checks the closing of two-step paths, first by calling transitivize directly and then through
 * its form. A plain triple loop serves as the reference for networks too large to work out by
 * hand, while a five-node chain has its results written out. The form tests cover stacks of
 * matrices, the stored type and datasets without nodes.
 */
#include "datasetops/graphs/transitivize.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

/// Every closing cell (i, k) by the definition, for comparison.
timat brute_force(const timat& x, TransitiveMethod method) {
    const int n = x.calcn();
    // The union starts from the ties of x, the other methods from an empty matrix of the same
    // shape. Paths are read from x and closings written to y, so a new tie never serves as a step
    // of another path.
    timat y = method == TransitiveMethod::union_of ? x : timat(x.nr(), x.nc());
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            for (int k = 1; k <= n; ++k)
                if (i != j && k != i && k != j && x(i, j) > 0 && x(j, k) > 0 &&
                    (method != TransitiveMethod::changed || x(i, k) < 1))
                    y(i, k) = 1;
    return y;
}

// One pass only: 1 -> 3 -> 4 gives the tie 1 -> 4, but 1 -> 4 -> 5 is not followed, since 1 -> 4
// is not in the input. The pair 4 <-> 5 would lead back to its start and so gives no loop.
TEST(Transitivize, ClosesTwoStepPathsOnceAsTheDefinitionDoes) {
    // The chain 1 -> 2 -> 3 -> 4 with a valued tie 1 -> 3 and a mutual pair 4 <-> 5: the valued tie becomes 1, and
    // closes 1 -> 3 -> 4.
    const timat chain =
        matrix_of<timat>({{0, 1, 5, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}});
    EXPECT_TRUE(has_cells(transitivize(chain, TransitiveMethod::union_of),
                          {{0, 1, 1, 1, 0}, {0, 0, 1, 1, 0}, {0, 0, 0, 1, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}}));
    // Cell (1, 3) is closed by 1 -> 2 -> 3 but already holds a 5, so it does not count as changed.
    EXPECT_TRUE(has_cells(transitivize(chain, TransitiveMethod::changed),
                          {{0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));

    // Wider than a word, and not square.
    const tsmat network = random_network(150, 0.03, Ties::directed, 7);
    timat x;
    x.allocsize(150, 160);
    for (int i = 1; i <= 150; ++i)
        for (int j = 1; j <= 150; ++j) x(i, j) = static_cast<int>(network(i, j));
    // Column 155 lies beyond the 150 nodes. The union has to keep its ones, and the other methods
    // must not take it for a node.
    for (int i = 1; i <= 150; ++i) x(i, 155) = 1;
    for (const auto method : {TransitiveMethod::union_of, TransitiveMethod::outcome, TransitiveMethod::changed})
        EXPECT_EQ(rows_of(transitivize(x, method)), rows_of(brute_force(x, method)));
}

class TransitivizeForm : public CommandTest {};

TEST_F(TransitivizeForm, WritesAnIntegerDatasetOfEachMatrix) {
    write_stack("net", {{{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
    play(R"(
        command ransitiviz1Click
        set InputFn = net
        set Method = #1
        ok)");
    // Only the closing ties are written, without the input ties, so choice #1 is not the union.
    // The second matrix has 3 -> 2 -> 1 and is closed by itself, giving (3, 1).
    EXPECT_THAT(read_stack("net-transit"),
                testing::ElementsAre(Rows{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}, Rows{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(stored_type("net-transit"), datatype::integerdt);
}

TEST_F(TransitivizeForm, ClosesNoTiesOfNoNodesAndRefusesColumnsWithoutRows) {
    tsmat columns_only;
    columns_only.allocsize(0, 4);
    write_dataset("bare", columns_only);
    // Three matrices of no rows and no columns: an empty network but a valid one, unlike the
    // dataset with columns only.
    write_stack("none", {{}, {}, {}});
    const Transcript t = play(R"(
        command ransitiviz1Click
        set InputFn = bare
        ok
        command ransitiviz1Click
        set InputFn = none
        ok)");
    // Both runs share one transcript, so a single message also shows that the empty stack went
    // through in silence.
    EXPECT_THAT(t.messages, testing::ElementsAre("ERROR: Dataset bare has 0 rows and 4 columns, and so no network."));
    EXPECT_FALSE(HeaderFileExists("bare-transit"));
    EXPECT_THAT(read_stack("none-transit"), testing::ElementsAre(Rows{}, Rows{}, Rows{}));
}

}  // namespace
}  // namespace kovalt::test
