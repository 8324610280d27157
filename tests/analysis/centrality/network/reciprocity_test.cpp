/*
 * Tests how far ties are returned, by group and by node, on one four-node network that the
 * fixture's constructor writes. The run helper plays the dialog with the given choices, and the
 * tests read GroupReciprocity or NodeReciprocity afterwards. Choices carry over from one run to
 * the next within a test, so the cases depend on their order.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

class ReciprocityCommand : public CommandTest {
protected:
    // The pairs 1-2 and 1-3 are mutual, the second with unequal values; 2 -> 4 and 3 -> 2 are not returned.
    ReciprocityCommand() { write_dataset("net", {{0, 0.25, 2, 0}, {0.25, 0, 0, 1}, {1, 1, 0, 0}, {0, NA, 0, 1}}); }

    Transcript run(const std::string& choices) {
        return play("command Reciprocity1Click\nset InputFn = net\n" + choices + "\nok");
    }
};

TEST_F(ReciprocityCommand, GroupTables) {
    EXPECT_THAT(run("").log(), HasSubstr("\nHybrid Reciprocity: 0.5000\n"));
    // Of six arcs four are returned, 2/3, and of four tied pairs two are mutual, 1/2; the loop and
    // the missing cell count for neither. Groups are sorted, so label 3 comes first even though
    // node 1 has label 7. Hybrid looks at each tied pair from both ends: nodes 2 and 4 see four
    // such pairs, one of them mutual, hence 1/4.
    const std::vector<std::pair<std::string, Rows>> cases{
        {"set pMethod = Arc-based", {{2.0 / 3}}},
        {"set RowP = 7 3 7 3", {{0, 1}, {0.5, 1}}},
        {"set pMethod = Dyad-based\nset ColP = none", {{0, 0.5}, {0.5, 1}}},
        {"set pMethod = Hybrid", {{1.0 / 4}, {3.0 / 4}}},
        {"set RowP = 7 7 7 3", {{0, 0}, {0, 2.0 / 3}}},
    };
    for (const auto& [choices, expected] : cases) {
        run(choices);
        EXPECT_TRUE(has_cells(read_dataset("GroupReciprocity"), expected)) << choices;
    }
    EXPECT_EQ(texts_of(read_dataset("GroupReciprocity").rdvn), (Texts{"3", "7"}));
}

TEST_F(ReciprocityCommand, NodeTablesCompareValues) {
    run("");
    // A pair is symmetric here only if its values agree, so node 1 has one symmetric partner, 2,
    // and one that is not, 3. Node 4 sends no tie except its loop, so a share of its outgoing ties
    // is NA.
    EXPECT_TRUE(has_cells(read_dataset("NodeReciprocity"), {{0.5, 0.5, 1, 1, 0.5, 0.5},
                                                            {1.0 / 3, 2.0 / 3, 0.5, 0.5, 0.5, 0.5},
                                                            {0, 1, 1, 0.5, 0, 0},
                                                            {0, 1, 0, 1, NA, 0}}));
    run("set pMethod = Arc-based\nset Diagonal = Yes");
    EXPECT_TRUE(has_cells(read_dataset("NodeReciprocity"), {{0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
                                                            {0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
                                                            {0, 1, 2.0 / 3, 1.0 / 3, 1, 1},
                                                            {2.0 / 3, 1.0 / 3, 0, 1, 0, 0.5}}));
}

TEST_F(ReciprocityCommand, BadPartitionsAndFailedSavesAreReported) {
    // The first partition has three labels for four nodes, and the second names a dataset that
    // does not exist.
    for (const std::string partition : {"1 2 1", "absent COL 1"}) {
        const Transcript t = run("set RowP = " + partition);
        EXPECT_THAT(t.messages, SizeIs(1)) << partition;
        EXPECT_THAT(t.logs, IsEmpty()) << partition;
    }
    EXPECT_FALSE(HeaderFileExists("NodeReciprocity"));

    write_dataset("my teams", {{1}, {1}, {2}, {2}});
    // The file choice stands before the click on the button that picks it. A failed save gives one
    // message, and the log is shown without claiming a saved file.
    const Transcript t = run("choose my teams.##h\nclick RowSpeedButton\nset sfn = nowhere/out");
    EXPECT_THAT(t.log(), HasSubstr("MY TEAMS"));
    EXPECT_THAT(t.messages, SizeIs(1));
    EXPECT_THAT(t.log(), Not(HasSubstr("saved as")));
}

}  // namespace
}  // namespace kovalt::test
