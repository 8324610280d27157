/*
 * Tests the command that splits a network's nodes in two again and again by correlating their
 * ties. Most scripts run on two interleaved camps whose members have identical ties, so the first
 * split is known in advance. The partition, the node order and the first correlations are read
 * back from saved datasets, and the log shows which steps were reported. Diagrams are switched off
 * in the fixture and turned on again only where the question about them is tested.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const Texts sextet = {"Ann", "Bea", "Cal", "Dan", "Eve", "Fay"};

/// Ann, Bea and Cal tie to Dan, Eve and Fay, who tie back: two structurally equivalent camps, listed alternately.
class Concor : public CommandTest {
protected:
    Concor() {
        write_dataset("camps", network(6, {{1, 2}, {1, 4}, {1, 6}, {3, 2}, {3, 4}, {3, 6}, {5, 2}, {5, 4}, {5, 6}}),
                      {sextet, sextet});
        settings.Dendrograms = false;
    }

    // The options come after the input is set, so a later InputFn line among them replaces camps.
    // They may also hold an ok of their own, as the last one is added here.
    Transcript run(std::string_view options = "") {
        return play(fmt::format("command CONCOR2Click\nset InputFn = camps\n{}\nok", options));
    }
};

TEST_F(Concor, SplitsTheCampsAndReportsEachRelation) {
    const Transcript t = run("set MaxSplit = 1");
    EXPECT_THAT(t.log(), HasSubstr("Diagonal:                               Ignore\n"));
    EXPECT_THAT(t.log(), HasSubstr("Initial Correlation Matrix"));
    EXPECT_THAT(t.log(), HasSubstr("PARTITION DIAGRAM"));
    EXPECT_THAT(t.log(), HasSubstr("R-squared = 1.000"));
    EXPECT_THAT(t.log(), HasSubstr("Permutation vector saved as dataset ConcorCCPerm\n"));

    const tsmat partition = read_dataset("ConcorCCPart");
    // Rows follow the nodes as listed, so the alternating camps show up as alternating group
    // numbers.
    EXPECT_TRUE(has_cells(partition, {{1}, {2}, {1}, {2}, {1}, {2}}));
    EXPECT_THAT(partition.rdvn, ElementsAreArray(sextet));
    // The nodes in the order of their groups: the first camp, then the second.
    const tsmat order = read_dataset("ConcorCCPerm");
    ASSERT_EQ(order.nr(), 6);
    // Each rank holds a node's number: the odd nodes of the first camp fill ranks 1 to 3, the even
    // ones 4 to 6.
    for (int rank = 1; rank <= 6; ++rank) EXPECT_EQ(int(order(rank, 1)) % 2, rank <= 3 ? 1 : 0) << rank;
    // Ann and Cal have the same ties, so they correlate perfectly before any split.
    EXPECT_EQ(read_dataset("Concor1stCorr")(1, 3), 1);
}

TEST_F(Concor, DeeperLevelsNumberTheirGroupsDepthFirst) {
    const Transcript t = run();
    const tsmat partition = read_dataset("ConcorCCPart");
    ASSERT_EQ(partition.nc(), 3);
    // With no depth given there are three levels, and the deepest has the first column.
    EXPECT_THAT(partition.cdvn, ElementsAre("3", "2", "1"));
    // Level 1 last: the camps as 1 and 2; below, every group number is new.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(partition(i, 3), i % 2 == 1 ? 1 : 2);
    // Numbers 1 and 2 are used up at level 1, so groups at the next level start from 3.
    for (int i = 1; i <= 6; ++i) EXPECT_GE(partition(i, 2), 3);
}

TEST_F(Concor, InteractiveAnswersChooseWhatToSplit) {
    // The answer names group 2 as the one to split further. With two levels, the first column read
    // below is level 2.
    const Transcript t = play(
        "command CONCOR2Click\nset InputFn = camps\nset MaxSplit = 2\nset pInteractive = on\n"
        "answer 2\nok");
    const tsmat partition = read_dataset("ConcorCCPart");
    // The first camp keeps its group at level 2; the second is split.
    for (const int i : {1, 3, 5}) EXPECT_EQ(partition(i, 1), 1);
    for (const int i : {2, 4, 6}) EXPECT_GE(partition(i, 1), 3);
}

TEST_F(Concor, ACorrelationMatrixIsSplitAsItStands) {
    // The missing cell lies on the diagonal, and Ann and Cal still end up in one group.
    write_dataset("corr", {{1, -1, 1}, {-1, 1, -1}, {1, -1, NA}});
    const Transcript t = run("set InputFn = corr\nset corrinputstr = Yes\nset MaxSplit = 1");
    // No correlations are computed from ties here, so the parts of the report that rest on them
    // are absent.
    EXPECT_THAT(t.log(), Not(HasSubstr("Diagonal:")));
    EXPECT_THAT(t.log(), Not(HasSubstr("Initial Correlation Matrix")));
    EXPECT_THAT(t.log(), Not(HasSubstr("Relation ")));
    EXPECT_THAT(t.log(), Not(HasSubstr("First order")));
    EXPECT_TRUE(has_cells(read_dataset("ConcorCCPart"), {{1}, {2}, {1}}));
}

TEST_F(Concor, RefusalsBringTheDialogBack) {
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    // Each script accepts a wrong setting, corrects it and accepts again, so one message and one
    // log show that the dialog came back with its other settings usable.
    const std::pair<Transcript, std::string> cases[] = {
        {run("set MaxSplit = 0\nok\nset MaxSplit = 1"), "ERROR: The depth of splits must be at least 1."},
        {run("set InputFn = wide\nok\nset InputFn = camps"), "ERROR: File wide does not contain a square matrix."},
    };
    for (const auto& [t, message] : cases) {
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_EQ(t.logs.size(), 1);
    }
}

TEST_F(Concor, ALargeNetworkAsksBeforeItsDiagram) {
    settings.Dendrograms = true;
    write_dataset("many", random_network(60, 0.1, Ties::directed, 4));
    // The question is recorded among the messages, and the answer No means that no window opens.
    const Transcript t = run("set InputFn = many\nset MaxSplit = 1\nanswer No");
    EXPECT_THAT(t.messages, ElementsAre("Attempt dendrogram?"));
    EXPECT_THAT(t.windows, IsEmpty());
}

}  // namespace
}  // namespace kovalt::test
