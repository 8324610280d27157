/*
 * Tests two commands that sort nodes into regular equivalence classes, level by level:
 * CATREGE2Click, and Maxsim1Click for the exact form. The fixture saves a star and a path whose
 * classes can be worked out by hand, and the tests read the partitions back from fixed dataset
 * names, which the next run overwrites. The exact form also writes its levels to the scratch
 * folder for the cluster diagram, so two tests have that folder shared with another user or
 * another program.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "platform/paths.h"
#include "platform/scratch_names.h"
#include "storage/scratch_datasets.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const Texts five = {"Hub", "Ann", "Bea", "Cal", "Dot"};

class CategoricalRege : public CommandTest {
protected:
    CategoricalRege() {
        // A hub with three spokes, and Dot alone.
        write_dataset("star", network(5, {{1, 2}, {1, 3}, {1, 4}}), {five, five});
        write_dataset("path", network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}), {five, five});
    }
};

TEST_F(CategoricalRege, RegularClassesAndTheLevelsTheyShare) {
    const Transcript t = play("command CATREGE2Click\nset InputFn = star\nset Convert = No\nok");
    EXPECT_THAT(t.log(), HasSubstr("Number of unique bundles of relationships: 1\n"));
    EXPECT_THAT(t.log(), HasSubstr("Partition matrix saved as dataset CATREGEPART.\n"));
    const tsmat levels = read_dataset("CATREGEPART");
    // There is a row for each level and a column for each node. Dot, having no ties, parts from
    // the rest at the second level; in this result a class carries the number of its first member,
    // hence 5.
    EXPECT_TRUE(has_cells(levels, {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 5}}));
    EXPECT_THAT(levels.rdvn, ElementsAre("1", "2"));
    EXPECT_THAT(levels.cdvn, ElementsAreArray(five));
    const tsmat shared = read_dataset("CATREGEQUIV");
    // Counts the levels at which two nodes share a class: the hub and a spoke share both, the hub
    // and Dot only the first.
    EXPECT_EQ(shared(1, 1), 2);
    EXPECT_EQ(shared(1, 2), 2);
    EXPECT_EQ(shared(1, 5), 1);

    // As geodesic distances the hub and its spokes are told apart.
    const Transcript geodesic = play("command CATREGE2Click\nset InputFn = star\nset Convert = Yes\nok");
    EXPECT_THAT(geodesic.log(), Not(HasSubstr("relationships: 1\n")));
}

TEST_F(CategoricalRege, AStartingRowIsAskedForOnlyWithItsDataset) {
    write_dataset("halves", {{1, 1, 1, 1, 1}, {1, 2, 2, 2, 2}});
    // A row cannot be chosen until InputStart names a dataset, so the script below sets InputStart
    // before WhichPart.
    EXPECT_THAT(obstacle("command CATREGE2Click\nset WhichPart = 2"), HasSubstr("WhichPart"));
    const Transcript t = play(
        "command CATREGE2Click\nset InputFn = star\nset Convert = No\nset InputStart = halves\n"
        "set WhichPart = 2\nok");
    EXPECT_THAT(t.log(), HasSubstr("Starting partition: halves #2\n"));
    const tsmat levels = read_dataset("CATREGEPART");
    // Row 2 of halves sets the hub apart from the start; without a starting partition the first
    // level puts all five nodes together.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(levels(1, i), i == 1 ? 1 : 2);
}

TEST_F(CategoricalRege, ExactClassesCountTheirAlters) {
    const Transcript t = play("command Maxsim1Click\nset InputFn = path\nok");
    EXPECT_THAT(t.log(), HasSubstr("EXACT CATEGORICAL REGULAR EQUIVALENCE"));
    // The ends have one neighbour and the others two, which gives the second level. Then Cal has
    // two neighbours of class 2, while Ann and Cal's other neighbour each have one of class 1 and
    // one of class 2, so Cal parts from them.
    EXPECT_TRUE(has_cells(read_dataset("EXCATREGPART"), {{1, 1, 1, 1, 1}, {1, 2, 2, 2, 1}, {1, 2, 3, 2, 1}}));
    EXPECT_THAT(t.windows, ElementsAre("Cluster Diagram"));
}

TEST_F(CategoricalRege, AMissingCellIsNoTieOfItsOwnCategory) {
    // The star and the path with three missing cells where they have none: the same bundles and levels as without,
    // and the same working copy of the relations.
    struct Case {
        std::string command, input, convert, partition;
    };
    // Cuts out the first line of the log from the word Number on. The log must contain that word,
    // or substr throws.
    const auto bundles = [](const std::string& log) {
        return log.substr(log.find("Number"), log.find('\n', log.find("Number")) - log.find("Number"));
    };
    const std::string temp = join_path(settings.ScratchPath, "temp");
    for (const Case& c :
         {Case{"CATREGE2Click", "star", "No", "CATREGEPART"}, Case{"CATREGE2Click", "star", "Yes", "CATREGEPART"},
          Case{"Maxsim1Click", "path", "No", "EXCATREGPART"}}) {
        SCOPED_TRACE(c.command + " " + c.input + " " + c.convert);
        tsmat gaps = read_dataset(c.input);
        // These cells are 0 in both the star and the path, so treating missing as no tie must
        // change nothing. Cell (4, 2) keeps its 0, which leaves the pair half missing.
        gaps(2, 4) = gaps(5, 1) = gaps(4, 4) = static_cast<float>(missing);
        write_dataset("gaps", gaps, {five, five});
        // The script stops just before the input's name, so the two runs differ in nothing else.
        const std::string script = "command " + c.command + "\nset Convert = " + c.convert + "\nset InputFn = ";
        const std::string plain = bundles(play(script + c.input + "\nok").log());
        // The partition and the working copy have to be read before the second run, which writes
        // to the same names.
        const tsmat levels = read_dataset(c.partition);
        const bool working_copy = c.command == "CATREGE2Click";
        const std::vector<Rows> relations = working_copy ? read_stack(temp) : std::vector<Rows>{};
        EXPECT_EQ(bundles(play(script + "gaps\nok").log()), plain);
        EXPECT_EQ(rows_of(read_dataset(c.partition)), rows_of(levels));
        if (working_copy) {
            EXPECT_EQ(read_stack(temp), relations);
        }
    }
}

TEST_F(CategoricalRege, ExactClassesPassOverAnotherUsersLinkInASharedScratchFolder) {
    // Acting as a second user needs rights that a test run may lack, so the test is then skipped
    // rather than failed.
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    fs::permissions(folder.path() + "/..", fs::perms(0755));
    // The mode lets every user create entries in the folder, while its sticky bit restricts who
    // may remove the entries of others.
    fs::permissions(settings.ScratchPath, fs::perms(01777));
    write_dataset("../home/kept", {{7}});
    // The link needs an absolute target, since a relative one would be resolved from the scratch
    // folder.
    const std::string kept = fs::canonical("../home/kept.##h");
    const std::string levels = join_path(settings.ScratchPath, "exactlevels");
    EXPECT_EQ(as_another_user([&] {
                  fs::create_symlink(kept, levels + ".##h");
                  return std::string();
              }),
              "");
    const Transcript t = play("command Maxsim1Click\nset InputFn = path\nok");
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_THAT(t.windows, ElementsAre("Cluster Diagram"));
    // The 7 would be gone if the levels had been written through the link.
    EXPECT_TRUE(has_cells(read_dataset("../home/kept"), {{7}}));
}

TEST_F(CategoricalRege, ExactClassesDrawTheirOwnTreeWhileAnotherProgramDrawsIts) {
    const std::string theirs = join_path(settings.ScratchPath, "exactlevels");
    // The other program takes the same scratch name first, writes five rows under it and waits;
    // its names are given up only after the release.
    HeldSave other({}, [&theirs] {
        write_dataset(take_scratch_dataset(theirs), {{1, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 3}});
        hold_here();
        end_scratch_names();
    });
    // Our run must not begin until the other program holds its name, or there would be no clash to
    // test.
    ASSERT_TRUE(other.await_hold());
    std::vector<std::pair<int, int>> ties;
    for (int i = 1; i < 12; ++i) ties.emplace_back(i, i + 1);
    write_dataset("twelve", network(12, ties));
    // After the run, InputFn is read from the cluster diagram's dialog, which gives the name of
    // the dataset that the tree is drawn from.
    const Transcript t = play("command Maxsim1Click\nset InputFn = twelve\nok\nget InputFn");
    ASSERT_THAT(t.windows, ElementsAre("Cluster Diagram"));
    ASSERT_THAT(t.values, ElementsAre(Not(theirs)));
    const std::string ours = t.values[0];
    // Twelve nodes against five rows show which program's levels each dataset holds.
    EXPECT_EQ(read_dataset(ours).nr(), 12);
    EXPECT_EQ(read_dataset(theirs).nr(), 5);

    other.release();
    ASSERT_TRUE(other.finished());
    // When the other program ends it removes its own dataset and leaves ours, which lasts until
    // our restart.
    EXPECT_FALSE(file_exists(theirs + ".##h"));
    EXPECT_EQ(read_dataset(ours).nr(), 12);
    restart();
    EXPECT_FALSE(file_exists(ours + ".##h"));
}

TEST_F(CategoricalRege, ExactRefusals) {
    Rows valued(4, std::vector<double>(4));
    int value = 0;
    for (auto& row : valued) {
        // Fills the matrix with 1 to 16, so that each cell is a distinct value and the exact form
        // refuses it.
        for (double& cell : row) cell = ++value;
    }
    write_dataset("valued", valued);
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    const Transcript many = play("command Maxsim1Click\nset InputFn = valued\nok");
    EXPECT_THAT(many.messages, ElementsAre("ERROR: Sorry too many distinct values for this version."));
    EXPECT_THAT(many.logs, IsEmpty());
    const Transcript wide = play("command Maxsim1Click\nset InputFn = wide\nok");
    EXPECT_THAT(wide.messages, ElementsAre("ERROR: File wide does not contain a square matrix."));
}

}  // namespace
}  // namespace kovalt::test
