/*
 * Checks two commands that read a partition, which is one row or column of a dataset whose values
 * are class numbers. Subgraphsfrompartitions1Click writes one dataset for each checked class, and
 * Sets1Click writes a table of nodes by classes. The fixture supplies a network of four nodes and
 * a partition for only three of them. The last test follows what the Sets1Click form offers from
 * the run before, which depends on a global display setting.
 */
#include <filesystem>

#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Partitions : public CommandTest {
protected:
    Partitions() {
        write_stack("net",
                    {{{0, 1, 2, 3}, {4, 0, 5, 6}, {7, 8, 0, 9}, {1, 2, 3, 0}},
                     {{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}}},
                    {.rows = {"a", "b", "c", "d"}});
        // Node 4 lies beyond the partition.
        write_dataset("part", Rows{{10, 20, 10}}, {.columns = {"x", "y", "z"}});
    }
};

TEST_F(Partitions, SubgraphsAreWrittenForTheCheckedClasses) {
    // The class list is read twice to show Edit1 at work as a minimum size: at 2 it hides class
    // 20, which has one node. Setting it to 0 before ok brings the class back, still checked, so
    // both subgraphs are saved.
    Transcript t = play(R"(
        command Subgraphsfrompartitions1Click
        set Inputfn = net
        set Outputfn = sub
        set Partitionfn = part row 1
        get CheckListBox1
        set Edit1 = 2
        get CheckListBox1
        set Edit1 = 0
        ok)");
    EXPECT_THAT(t.values, ElementsAre(R"(Class "10" (2 nodes)|Class "20" (1 nodes))", R"(Class "10" (2 nodes))"));
    EXPECT_THAT(t.log(), HasSubstr("Saved dataset sub10 with 2 rows.\nSaved dataset sub20 with 1 rows."));
    // Class 10 holds nodes 1 and 3, so the first matrix keeps the cells 1-3 (2) and 3-1 (7). Every
    // matrix of the network is cut the same way.
    EXPECT_EQ(read_stack("sub10"), (std::vector<Rows>{{{0, 2}, {7, 0}}, {{0, 0}, {0, 0}}}));
    EXPECT_EQ(texts_of(read_dataset("sub10").rdvn), (Texts{"a", "c"}));
    EXPECT_EQ(read_stack("sub20"), (std::vector<Rows>{{{0}}, {{1}}}));
}

// The first partition is readable and fills the list; the second must empty it, or ok would split
// by classes that no longer match the name shown.
TEST_F(Partitions, AnUnreadablePartitionLeavesNoClassToSplitBy) {
    const Transcript t = play(R"(
        command Subgraphsfrompartitions1Click
        set Inputfn = net
        set Outputfn = sub
        set Partitionfn = part row 1
        set Partitionfn = nothing row 1
        get CheckListBox1
        ok)");
    EXPECT_THAT(t.values, ElementsAre(""));
    EXPECT_THAT(t.messages, ElementsAre("No partition could be read from nothing row 1."));
    EXPECT_FALSE(HeaderFileExists("sub10"));
}

TEST_F(Partitions, PartitionToSetsNamesTheNodesOfARowByTheColumns) {
    write_dataset("col", Rows{{2}, {1}, {2}, {-3}}, {.rows = {"p", "q", "r", "s"}});
    const Transcript t = play("command Sets1Click\nset Input = col col 1\nset Output = col-Sets\nok");
    // Classes are listed by value, not by first appearance, so -3 comes first although its node is
    // the last.
    EXPECT_THAT(t.log(), HasSubstr("Class  Members:\n-----  ---------------\n   -3:  s\n    1:  q\n    2:  p r\n"));
    const tsmat sets = read_dataset("col-Sets");
    EXPECT_EQ(texts_of(sets.cdvn), (Texts{"G-3", "G1", "G2"}));
    EXPECT_TRUE(has_cells(sets, {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}));
    // Membership is only 0 or 1, and the table is stored as bytes.
    EXPECT_EQ(stored_type("col-Sets"), datatype::bytedt);

    play("command Sets1Click\nset Input = part row 1\nset Output = rowsets\nok");
    // The partition is a row here, so its nodes are the columns of part and their labels become
    // the row labels of the table.
    EXPECT_EQ(texts_of(read_dataset("rowsets").rdvn), (Texts{"x", "y", "z"}));

    const Transcript refused = play("command Sets1Click\nset Input = part\nok\nget Input");
    EXPECT_THAT(refused.messages, ElementsAre("ERROR: Syntax is <DATASETNAME> <ROW|COL> <#>"));
    EXPECT_THAT(refused.values, ElementsAre("part"));
}

TEST_F(Partitions, PartitionToSetsOffersTheFirstRowByFileNameWhenPathsAreShort) {
    std::filesystem::create_directory("sub");
    write_dataset("sub/col", Rows{{2}, {1}});
    play("command Sets1Click\nset Input = sub/col COL 1\nset Output = mine\nok");
    // The form offers the last input as it was typed, and the output name with its path.
    EXPECT_THAT(play("command Sets1Click\nget Input\nget Output").values,
                ElementsAre("sub/col COL 1", OutputPath("mine")));
    settings.DisplayFullPathnames = false;
    // With short names the input loses its folder and falls back to ROW 1, even though column 1
    // was used last.
    EXPECT_THAT(play("command Sets1Click\nget Input\nget Output").values, ElementsAre("col ROW 1", OutputPath("mine")));
    settings.DisplayFullPathnames = true;
    // The remembered input was not overwritten by the short form, so it returns in full.
    EXPECT_THAT(play("command Sets1Click\nget Input").values, ElementsAre("sub/col COL 1"));
}

}  // namespace
}  // namespace kovalt::test
