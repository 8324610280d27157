#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class LambdaSetsCommand : public CommandTest {};

TEST_F(LambdaSetsCommand, CliquesJoinedByOneLineSeparateAtTheHighestLevel) {
    // Two 4-cliques joined by the line 4 - 5, given one way only, and node 9 alone: lambda 3 within the cliques, 1
    // between them and 0 to the isolate.
    std::vector<std::pair<int, int>> lines;
    for (const int first : {1, 5}) {
        for (int i = first; i < first + 4; ++i) {
            for (int j = i + 1; j < first + 4; ++j) lines.emplace_back(i, j);
        }
    }
    Rows cells = rows_of(network(9, lines));
    cells[3][4] = 1;
    write_dataset("net", cells);
    const Transcript t = play("command Lambda1Click\nset InputFn = net\nok");
    EXPECT_THAT(t.messages, ElementsAre("WARNING: File net should be symmetric."));
    EXPECT_THAT(t.log(), HasSubstr("WARNING: data symmetrized by taking larger of Xij, Xji."));
    EXPECT_THAT(t.log(), HasSubstr("HIERARCHICAL LAMBDA SET PARTITIONS"));
    const tsmat flow = read_dataset("LambdaSetsFlow");
    EXPECT_EQ(flow(1, 2), 3);
    EXPECT_EQ(flow(1, 8), 1);
    EXPECT_EQ(flow(1, 9), 0);
    const tsmat partitions = read_dataset("LambdaSetsPart");
    EXPECT_EQ(texts_of(partitions.cdvn), (Texts{"3", "1", "0"}));
    const auto cluster = [&](int node, int level) { return partitions(node, level); };
    EXPECT_EQ(cluster(1, 1), cluster(4, 1));
    EXPECT_NE(cluster(4, 1), cluster(5, 1));
    EXPECT_NE(cluster(8, 1), cluster(9, 1));
    EXPECT_EQ(cluster(1, 2), cluster(8, 2));
    EXPECT_NE(cluster(8, 2), cluster(9, 2));
    EXPECT_EQ(cluster(1, 3), cluster(9, 3));
    EXPECT_EQ(rows_of(read_dataset("LambdaSetsPerm")), (Rows{{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}}));
}

TEST_F(LambdaSetsCommand, FlowsBeyondSixteenBitsAreKeptWhole) {
    // A triangle of ties of 30000 carries 60000 between any two of its nodes, one path direct and one through the
    // third; node 4 hangs on node 1 by 20000.
    write_dataset("heavy", {{0, 30000, 30000, 20000}, {30000, 0, 30000, 0}, {30000, 30000, 0, 0}, {20000, 0, 0, 0}});
    const Transcript t = play("command Lambda1Click\nset InputFn = heavy\nok");
    EXPECT_THAT(
        rows_of(read_dataset("LambdaSetsFlow")),
        (Rows{{4, 60000, 60000, 20000}, {60000, 4, 60000, 20000}, {60000, 60000, 4, 20000}, {20000, 20000, 20000, 4}}));
    EXPECT_EQ(texts_of(read_dataset("LambdaSetsPart").cdvn), (Texts{"60000", "20000"}));
    EXPECT_THAT(t.log(), HasSubstr(" 60000 "));
}

}  // namespace
}  // namespace kovalt::test
