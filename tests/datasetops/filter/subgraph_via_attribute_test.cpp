/*
 * Plays the subgraph extraction form against small datasets written by each test, then reads back
 * the "-ext" dataset, the log and the messages. The tests depend on the form keeping its settings
 * between runs of one test, since later runs set only what changes. They cover matching nodes by
 * label, matching by position, and input from which nothing may be written.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ExtractSubgraph : public CommandTest {
protected:
    // Both dataset names are set before the options, so an option line such as "set NetFn =
    // two-mode" comes later and replaces the name given here.
    Transcript extract(const std::string& options) {
        return play("command ExtractSubgraph1Click\nset NetFn = net\nset AttribFn = attr\n" + options + "\nok");
    }
};

TEST_F(ExtractSubgraph, KeepsTheNodesThatPassInTheAttributeDatasetsOrder) {
    write_stack("net",
                {{{0, 1, 2, 3}, {4, 0, 5, 6}, {7, 8, 0, 9}, {1, 2, 3, 0}},
                 {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 4}}},
                {{"A", "B", "C", "D"}, {"A", "B", "C", "D"}});
    // X is no node of the network, and the missing age of B passes no test.
    write_dataset("attr", {{0, 5}, {0, 2}, {0, 9}, {0, NA}}, {{"C", "A", "X", "B"}, {"sex", "age"}});
    // C (5), A (2) and X (9) pass "> 1". X drops out for want of a node, and D never enters
    // because the attributes have no row for it.
    const Transcript t = extract("set column = age\nset Op = >\nset Cutoff = 1");
    // Rows and columns both follow the order C, A: cell (C, A) is 7 and (A, C) is 2 in the first
    // matrix. The second matrix is cut the same way.
    EXPECT_EQ(read_stack("net-ext"), (std::vector<Rows>{{{0, 7}, {2, 0}}, {{3, 0}, {0, 1}}}));
    EXPECT_EQ(texts_of(read_dataset("net-ext").cdvn), (Texts{"C", "A"}));
    EXPECT_THAT(t.log(), HasSubstr("Extracted subgraph has 2 nodes."));
    EXPECT_THAT(t.log(), HasSubstr("Match Nodes by                          Labels"));
}

TEST_F(ExtractSubgraph, FallsBackToPositionsAndDropsRowsBeyondTheNetwork) {
    write_dataset("net", {{0, 1, 2}, {3, 0, 4}, {5, 6, 0}}, {{"a", "b", "c"}});
    // A single 0.7 passes ">= 0.7" as it is stored; a 0.1 is not greater than 0.1.
    write_dataset("attr", {{0.7f}, {0.1f}, {0.8f}, {0.9f}});
    // Rows 1, 3 and 4 pass, but the network has three nodes, so row 4 goes and nodes 1 and 3
    // remain.
    Transcript t = extract("set column = 1\nset Op = >=\nset Cutoff = 0.7");
    EXPECT_TRUE(has_cells(read_dataset("net-ext"), {{0, 2}, {5, 0}}));
    EXPECT_THAT(t.log(), HasSubstr("Match Nodes by                          Position in file"));
    // Column and dataset names carry over from the run before. As a double, a single 0.1 is
    // slightly above 0.1, so row 2 would slip in if the cutoff were not compared in single
    // precision.
    t = play("command ExtractSubgraph1Click\nget MatchBy\nset Op = >\nset Cutoff = 0.1\nok");
    EXPECT_THAT(t.values, ElementsAre("Position in file"));
    EXPECT_TRUE(has_cells(read_dataset("net-ext"), {{0, 2}, {5, 0}}));
}

TEST_F(ExtractSubgraph, RefusesWhatItCannotExtract) {
    write_dataset("net", {{0, 1}, {1, 0}});
    write_dataset("two-mode", {{0, 1, 1}, {1, 0, 1}});
    write_dataset("attr", {{1}, {2}});
    Transcript t = extract("set column = Select:");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("Select the column")));
    t = extract("set column = 1\nset Cutoff = much");
    EXPECT_THAT(t.messages, ElementsAre("Not a valid floating point value: much"));
    // Column 1 is still set from the run before. The values 1 and 2 do not reach 5, which leaves
    // no node to extract.
    t = extract("set Cutoff = 5");
    EXPECT_THAT(t.log(), HasSubstr("ERROR: No node of the network meets the criterion."));
    t = extract("set NetFn = two-mode\nset Cutoff = 0");
    EXPECT_THAT(t.log(), HasSubstr("ERROR: Matrix is not square."));
    // Checked once after all the refusals, so a dataset left behind by an earlier one would show
    // here too.
    EXPECT_FALSE(HeaderFileExists("net-ext"));
    EXPECT_FALSE(HeaderFileExists("two-mode-ext"));
}

}  // namespace
}  // namespace kovalt::test
