/*
 * Checks the number of paths between two nodes that have no inner node in common, first by calling
 * the function on small graphs with known answers and then through the command. The command tests
 * write the dataset, play the script and look at the saved counts, the log and the messages.
 */
#include "analysis/cohesion/connectivity/point_connectivity.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(PointConnectivity, CountsPathsThatShareOnlyTheirEnds) {
    struct Case {
        const char* name;
        tsmat network;
        // Handed on with the graph. It is false only for the directed case, where the counts
        // depend on direction: 1 -> 3 has two paths, direct and through 2, but 3 -> 1 has one.
        bool symmetric;
        Rows expected;
    };
    const std::vector<Case> cases{
        {"cycle",
         network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}),
         true,
         {{0, 2, 2, 2, 2}, {2, 0, 2, 2, 2}, {2, 2, 0, 2, 2}, {2, 2, 2, 0, 2}, {2, 2, 2, 2, 0}}},
        // The leaves' paths all pass the centre.
        {"star", network(4, {{1, 2}, {1, 3}, {1, 4}}), true, {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}}},
        // All ties but 1 - 4: nodes 1 and 4 meet through 2 and through 3; 1 and 2 directly and through 3.
        {"K4 less an edge",
         network(4, {{1, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 4}}),
         true,
         {{0, 2, 2, 2}, {2, 0, 3, 2}, {2, 3, 0, 2}, {2, 2, 2, 0}}},
        // 1 -> 2 -> 3, 1 -> 3, 3 -> 1 and a loop at 2, which shows on the diagonal.
        {"directed", matrix_of({{0, 1, 1}, {0, 1, 1}, {1, 0, 0}}), false, {{0, 1, 2}, {1, 1, 1}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        // Names the graph in a failure, since the cases share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows_of(PointConnectivity(Graph(c.network), c.symmetric)), c.expected);
    }
}

class PointConnectivityCommand : public CommandTest {
protected:
    Transcript run() { return play("command PointConnectivity1Click\nset InputFn = net\nok"); }
};

TEST_F(PointConnectivityCommand, SavesTheFirstRelationsCountsWithItsLabels) {
    write_stack("net", {rows_of(network(3, {{1, 2}, {2, 3}})), rows_of(network(3, {}))}, {.rows = {"a", "b", "c"}});
    const Transcript t = run();
    const tsmat counts = read_dataset("PointConnectivity");
    EXPECT_EQ(rows_of(counts), (Rows{{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}));
    EXPECT_EQ(texts_of(counts.rdvn), (Texts{"a", "b", "c"}));
    EXPECT_EQ(stored_type("PointConnectivity"), datatype::smallintdt);
    EXPECT_THAT(t.log(), HasSubstr("NOTE: This procedure only operates on the first matrix in a dataset."));
    EXPECT_THAT(t.log(),
                HasSubstr("Output actor-by-actor point connectivity matrix saved as dataset PointConnectivity"));
}

TEST_F(PointConnectivityCommand, ANonSquareMatrixIsRefused) {
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(run().messages, ElementsAre("ERROR: File net does not contain a square matrix."));
    // The refusal must come before anything is saved.
    EXPECT_FALSE(HeaderFileExists("PointConnectivity"));
}

}  // namespace
}  // namespace kovalt::test
