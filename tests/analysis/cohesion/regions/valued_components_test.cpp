/*
 * Checks how a valued network splits into components as its cut-off is relaxed, first through
 * ValuedComponentPartitions and then through the command that saves and draws the result.
 * Hand-made cases fix the labels and columns. Two random networks compare the function with a
 * plain component search repeated at every cut-off, where a partition equal to the one before it
 * is dropped. The random engines have fixed seeds, so a failure can be repeated.
 */
#include "analysis/cohesion/regions/valued_components.h"

#include <random>

#include "driver/command_test.h"
#include "graph/components.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ValuedComponentPartitions, EachCutOffThatChangesThePartitionIsAColumn) {
    struct Case {
        const char* name;
        Rows cells;
        CutOff operation;
        Texts labels;
        Rows partitions;
    };
    // Rows of a partition are nodes and columns are cut-offs, strictest first. In the first case
    // nothing is greater than 1, so column 1 reads 1, 2, 3; at 0 the tie 1-2 counts and column 2
    // reads 1, 1, 2. In the third case the cut-off 2 has no column, because only the zeros lie
    // below it and the nodes stay apart as they were at 0.
    const std::vector<Case> cases{
        {"binary, greater than", rows_of(network(3, {{1, 2}})), CutOff::greater, {"1", "0"}, {{1, 1}, {2, 1}, {3, 2}}},
        // 0.31 and 0.34 would both read 0.3; the missing cell is neither a cut-off nor a tie.
        {"similarities",
         {{0, 0.34, 0.31}, {0.34, 0, NA}, {0.31, NA, 0}},
         CutOff::greater_or_equal,
         {"0.34", "0.31"},
         {{1, 1}, {1, 1}, {2, 1}}},
        {"dissimilarities, less than",
         {{0, 2, 5}, {2, 0, 5}, {5, 5, 0}},
         CutOff::less,
         {"0", "5"},
         {{1, 1}, {2, 1}, {3, 2}}},
        // One-way ties 1 -> 2 -> 3 -> 1 at 2, and 3 -> 4 at 1, which changes no strong component; at 0 every cell
        // is a tie.
        {"directed",
         {{0, 2, 0, 0}, {0, 0, 2, 0}, {2, 0, 0, 1}, {0, 0, 0, 0}},
         CutOff::greater_or_equal,
         {"2", "0"},
         {{1, 1}, {1, 1}, {1, 1}, {2, 1}}},
        {"one value", {{1, 1}, {1, 1}}, CutOff::equal, {"1"}, {{1}, {1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const timat partitions = ValuedComponentPartitions(matrix_of(c.cells), c.operation);
        EXPECT_EQ(texts_of(partitions.cdvn), c.labels);
        EXPECT_EQ(rows_of(partitions), c.partitions);
    }
}

TEST(ValuedComponentPartitions, MergingByUnionFindAgreesWithASearchAtEveryCutOff) {
    std::mt19937 random(3);
    tsmat m(30, 30);
    for (int i = 2; i <= 30; ++i) {
        // About 3 cells in 40 get a value from 1 to 6, which keeps the network sparse enough to
        // fall into several components at the high cut-offs. Both halves are set alike, so weak
        // components are the right comparison.
        for (int j = 1; j < i; ++j) m(i, j) = m(j, i) = static_cast<float>(random() % 40 < 3 ? random() % 6 + 1 : 0);
    }
    for (const CutOff operation : {CutOff::greater_or_equal, CutOff::greater}) {
        std::vector<tivec> expected;
        for (int v = 6; v >= 0; --v) {
            const tivec labels =
                getcomponents(Graph(m, [&](float x) { return operation == CutOff::greater ? x > v : x >= v; }),
                              Connection::weak)
                    .label;
            // Cut-offs only get looser as v falls, so a partition that recurs must equal the last
            // one stored, and comparing with that one is enough.
            if (expected.empty() || expected.back() != labels) expected.push_back(labels);
        }
        const timat partitions = ValuedComponentPartitions(m, operation);
        ASSERT_EQ(partitions.nc(), static_cast<int>(expected.size()));
        for (int c = 1; c <= partitions.nc(); ++c) {
            // Labels are compared as numbers, so both methods must number the components alike and
            // not merely group the same nodes. The vector counts from 0, nodes and columns from 1.
            for (int node = 1; node <= 30; ++node) EXPECT_EQ(partitions(node, c), expected[c - 1][node]);
        }
    }
}

// Ties of 0, most of a network's, join at their own cut-off wherever it falls among the others, in either direction.
TEST(ValuedComponentPartitions, TiesOfZeroJoinAtTheirCutOff) {
    std::mt19937 random(8);
    tsmat m(25, 25);
    for (int i = 2; i <= 25; ++i) {
        for (int j = 1; j < i; ++j) {
            const unsigned draw = random() % 30;
            // Of the 30 draws, 0 and 1 give -1.5, 2 and 3 give themselves, 4 gives a missing cell
            // and the other 25 give 0.
            m(i, j) = m(j, i) = draw < 2 ? -1.5F : draw < 4 ? static_cast<float>(draw) : draw < 5 ? NA : 0;
        }
    }
    const std::vector<float> cut_offs{-1.5F, 0, 2, 3};
    using enum CutOff;
    for (const CutOff operation : {greater_or_equal, greater, less_or_equal, less}) {
        SCOPED_TRACE(static_cast<int>(operation));
        const bool down = operation == greater_or_equal || operation == greater;
        std::vector<tivec> expected;
        for (int c = 0; c < 4; ++c) {
            // The walk goes from the strictest cut-off to the loosest: 3, 2, 0, -1.5 for the two
            // greater operations, and the reverse for the two less ones. Zero thus falls third in
            // one direction and second in the other.
            const float v = cut_offs[down ? 3 - c : c];
            const auto tie = [&](float x) {
                return operation == greater_or_equal ? x >= v
                       : operation == greater        ? x > v
                       : operation == less_or_equal  ? x <= v
                                                     : x < v;
            };
            const tivec labels = getcomponents(Graph(m, tie), Connection::weak).label;
            if (expected.empty() || expected.back() != labels) expected.push_back(labels);
        }
        const timat partitions = ValuedComponentPartitions(m, operation);
        ASSERT_EQ(partitions.nc(), static_cast<int>(expected.size()));
        for (int c = 1; c <= partitions.nc(); ++c) {
            for (int node = 1; node <= 25; ++node) EXPECT_EQ(partitions(node, c), expected[c - 1][node]);
        }
    }
}

class ValuedComponentsCommand : public CommandTest {};

TEST_F(ValuedComponentsCommand, SavesAndDrawsThePartitions) {
    write_dataset("net", rows_of(network(3, {{1, 2}})), {.rows = {"a", "b", "c"}});
    const Transcript t = play("command Valuedgraphs1Click\nset InputFn = net\nset Operation = Greater than\nok");
    const tsmat partitions = read_dataset("net-vc");
    EXPECT_EQ(partitions.title, "Valued Component Partitions");
    EXPECT_EQ(texts_of(partitions.rdvn), (Texts{"a", "b", "c"}));
    EXPECT_THAT(t.log(), HasSubstr("Type of data:                           Greater than"));
    // No value exceeds 1, so the first level shows three separate nodes; above 0 the tie a-b joins
    // the first two.
    EXPECT_THAT(t.log(), HasSubstr("    1   . . .\n    0   XXX .\n"));
    EXPECT_THAT(t.log(), HasSubstr("Partitions saved as dataset net-vc"));

    // Five bytes are too few for the nine cells of net, so the run fails while reading, names the
    // dataset and leaves no output behind.
    write_bytes("net.##d", "short");
    EXPECT_THAT(play("command Valuedgraphs1Click\nset InputFn = net\nset OutputFn = again\nok").messages,
                ElementsAre(HasSubstr("net")));
    EXPECT_FALSE(HeaderFileExists("again"));
}

}  // namespace
}  // namespace kovalt::test
