/*
 * Builds bipartite, incidence and multigraph datasets from small matrices and checks cells, labels
 * and stored types. Later tests feed the same commands bad answers and an output path that cannot
 * be written, and expect a message, no log and no sign of success. Most scripts leave the output
 * name to the command, so the results are read under its default, such as "two-Bip".
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class GraphTheoretic : public CommandTest {};

TEST_F(GraphTheoretic, BipartiteBlocksAndLabels) {
    write_dataset("two", Rows{{1, 2}, {3, 4}});
    const std::pair<std::string, Rows> cases[] = {
        {"set SymStr = Yes\nset fvalue = 0", {{0, 0, 1, 2}, {0, 0, 3, 4}, {1, 3, 0, 0}, {2, 4, 0, 0}}},
        {"set SymStr = No\nset fvalue = 9", {{9, 9, 1, 2}, {9, 9, 3, 4}, {9, 9, 9, 9}, {9, 9, 9, 9}}},
        {"set SymStr = No\nset fvalue = MISSING", {{NA, NA, 1, 2}, {NA, NA, 3, 4}, {NA, NA, NA, NA}, {NA, NA, NA, NA}}},
    };
    for (const auto& [settings, cells] : cases) {
        play("command Bipartite1Click\nset InputFn = two\nset rPrefix = a\nset cPrefix = e\n" + settings + "\nok");
        EXPECT_EQ(read_stack("two-Bip")[0], cells) << settings;
    }
    // Row nodes come first, then column nodes, each numbered from 1 after its own prefix.
    EXPECT_EQ(texts_of(read_dataset("two-Bip").cdvn), (Texts{"a1", "a2", "e1", "e2"}));
    EXPECT_THAT(play("command Bipartite1Click\nset InputFn = two\nset fvalue = lots\nok").messages,
                ElementsAre(HasSubstr("lots")));
}

TEST_F(GraphTheoretic, IncidenceColumnsNameTheTies) {
    write_dataset("path", Rows{{1, 1, 0}, {1, 0, 1}, {0, 1, 0}});
    const std::pair<std::string, Texts> cases[] = {
        {"set Direct = No\nset SelfLoops = No", {"2-1", "3-2"}},
        {"set Direct = Yes\nset SelfLoops = No", {"1-2", "2-1", "2-3", "3-2"}},
        {"set Direct = No\nset SelfLoops = Yes", {"1-1", "2-1", "3-2"}},
    };
    for (const auto& [settings, labels] : cases) {
        play("command Incidence1Click\nset InputFn = path\n" + settings + "\nset TargetVal = 2\nok");
        EXPECT_EQ(texts_of(read_dataset("Incidence").cdvn), labels) << settings;
    }
    // This is the last case, with columns 1-1, 2-1 and 3-2. The second node of each label gets the
    // target value 2 and the first gets 1; in 1-1 they are the same node, and 2 stands.
    EXPECT_EQ(read_stack("Incidence")[0], (Rows{{2, 2, 0}, {0, 1, 2}, {0, 0, 1}}));
    EXPECT_EQ(stored_type("Incidence"), datatype::smallintdt);
}

TEST_F(GraphTheoretic, MultigraphMarksByTheDistinctValuesAndMissingCellsByNone) {
    write_dataset("valued", Rows{{0, 1, 2}, {3, 0, NA}, {0, 1, 0}});
    const Transcript t = play("command Multigraph1Click\nset InputFn = valued\nset Split = GE\nok");
    EXPECT_THAT(t.log(), HasSubstr("Mijk = 1 if Xij >= kth smallest value of X"));
    // The distinct values are 1, 2 and 3, one matrix for each. The third keeps only the cell
    // holding 3, and the NA is 0 in all of them.
    EXPECT_EQ(read_stack("Multigraph"), (std::vector<Rows>{{{0, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                                                           {{0, 0, 1}, {1, 0, 0}, {0, 0, 0}},
                                                           {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}}));
    EXPECT_EQ(texts_of(read_dataset("Multigraph").mdvn), (Texts{"1.000", "2.000", "3.000"}));
    play("command Multigraph1Click\nset InputFn = valued\nset Split = LE\nok");
    // Zero makes no matrix of its own but is still compared: cell (3,1) holds 0, and 0 <= 1 gives
    // 1. The zeros on the diagonal stay 0.
    EXPECT_EQ(read_stack("Multigraph")[0], (Rows{{0, 1, 0}, {0, 0, 0}, {1, 1, 0}}));

    EXPECT_THAT(play("command Multigraph1Click\nset InputFn = valued\nset Split = NE\nok").messages,
                ElementsAre(HasSubstr("not NE")));

    // Zeros and the diagonal count for nothing unless asked.
    write_dataset("flat", Rows{{5, 0}, {0, NA}});
    EXPECT_THAT(play("command Multigraph1Click\nset InputFn = flat\nset OutputFn = none\nok").messages,
                ElementsAre("ERROR: Dataset flat has no value to split by, so its multigraph would have no matrices."));
    EXPECT_FALSE(HeaderFileExists("none"));
}

TEST_F(GraphTheoretic, AYesOrNoThatIsNeitherIsSaid) {
    // Incidence and Multigraph end as Cancel does; Bipartite asks again.
    write_dataset("net", Rows{{0, 1}, {1, 0}});
    // Each pair is a script with one unreadable answer and the output that must not appear.
    const std::pair<std::string, std::string> cases[] = {
        {"Incidence1Click\nset InputFn = net\nset Direct = maybe", "Incidence"},
        {"Incidence1Click\nset InputFn = net\nset SelfLoops = maybe", "Incidence"},
        {"Multigraph1Click\nset InputFn = net\nset SelfLoops = maybe", "Multigraph"},
        {"Multigraph1Click\nset InputFn = net\nset CountZeros = maybe", "Multigraph"},
        {"Bipartite1Click\nset InputFn = net\nset SymStr = maybe", "net-Bip"},
    };
    for (const auto& [lines, output] : cases) {
        const Transcript t = play("command " + lines + "\nok");
        EXPECT_THAT(t.messages, ElementsAre("Warning: maybe is not a boolean. Default selected.")) << lines;
        EXPECT_THAT(t.logs, testing::IsEmpty());
        EXPECT_FALSE(HeaderFileExists(output)) << lines;
    }
}

TEST_F(GraphTheoretic, AFailedSaveBringsTheDialogBackWithoutASavedLine) {
    write_dataset("two", Rows{{1, 2}, {3, 4}});
    // A file where the output's folder should be makes every save there fail.
    write_dataset("blocked", Rows{{0}});
    const std::string blocked = HeaderFileName("blocked");
    // Both commands ask for their output name again after the failure, so the closing get reads
    // the rejected path back from the open dialog.
    const std::string scripts[] = {
        "command Bipartite1Click\nset InputFn = two\nset OutputFn = " + blocked + "/out\nok\nget OutputFn",
        "command Select1Click\nset Argument1 = two COL 1\nset Argument2 = 1\nset OutputFn = " + blocked +
            "/out\nok\nget OutputFn",
    };
    for (const std::string& script : scripts) {
        const Transcript t = play(script);
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr("out"))) << script;
        // A line saying the output was saved must not be logged before the save has succeeded.
        EXPECT_THAT(t.logs, ElementsAre()) << script;
        EXPECT_THAT(t.values, ElementsAre(HasSubstr("/out"))) << script;
    }
}

}  // namespace
}  // namespace kovalt::test
