/*
 * Sends labels, an attribute name and a title that hold line breaks through the exports, where a
 * break would split a line of the written file. The fixture saves the network and attribute afresh
 * for each test. Where an import for the format is at hand, the export is read back and compared
 * with the original ties; for Mage the written lines themselves are searched. The log must name
 * what was changed, and must be absent when nothing was.
 */
#include "driver/command_test.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Labels from the heading cells of a spreadsheet, each with another kind of line break, on a network whose ties tell
// its nodes apart.
const Texts broken_labels = {"Ann\nSmith", "Bob\rJones", "Cy\r\nDee"};
// Each row has one tie of its own value, so a label line that slipped into the matrix would show
// in the cells. The values are below 10 because KrackPlot cells hold one digit.
const Rows distinct_ties = {{0, 2, 0}, {0, 0, 3}, {4, 0, 0}};

// The labels are quoted as written, with the blank already in place. The \r\n of node 3 counts as
// one break and gives one blank.
const std::string lines_for_nodes =
    "The label \"Ann Smith\" of node 1 held a line break, written as a blank.\n"
    "The label \"Bob Jones\" of node 2 held a line break, written as a blank.\n"
    "The label \"Cy Dee\" of node 3 held a line break, written as a blank.\n";

// The attribute's name holds a break as well, which matters for the exports that write column
// names.
class LabelLineBreaks : public CommandTest {
protected:
    LabelLineBreaks() {
        write_dataset("net", distinct_ties, {broken_labels});
        write_dataset("attr", {{1}, {2}, {2}}, {.columns = {"team\nA"}});
    }
};

TEST_F(LabelLineBreaks, EachExportWritesThemOnOneLineSoThatItsImportReadsThemBack) {
    // The two scripts are kept apart so that the log of the export can be checked before the
    // import runs.
    struct Case {
        std::string exported, imported;
        /// As the import reads a label holding a blank.
        Texts labels;
    };
    // Expected labels differ by format. KrackPlot labels are written without quotes, so the import
    // stops at the blank and gives ANN, in capitals. The raw text encloses its labels, and the
    // blank survives. The third case adds coordinates and an attribute, whose name goes on the
    // fields line.
    const Case cases[] = {
        {"command Network2Click\nset InputNetFn = net\nset pLaunch = No\nset OutputFn = back.net",
         "command Pajek2Click\nset pifn = back.net\nset Outputfn = back",
         {"Ann Smith", "Bob Jones", "Cy Dee"}},
        {"command Krackplot2Click\nset InputNetFn = net\nset InputCoordFn = NONE\nset OutputFn = back.kp",
         "command Krackplot1Click\nset InputFn = back.kp\nset OutputNetFn = back",
         {"ANN", "BOB", "CY"}},
        {"command Krackplot2Click\nset InputNetFn = net\nset InputCoordFn = RANDOM\nset NodeAtt = attr\n"
         "set OutputFn = back.kp",
         "command Krackplot1Click\nset InputFn = back.kp\nset OutputNetFn = back",
         {"ANN", "BOB", "CY"}},
        {"command Rawmatrixnew1Click\nset InputFn = net\nset RowLabels = on\nset EncloseLabels = on\n"
         "set OutputFn = back.txt",
         "command Newrawmatrixreader1Click\nset InputFn = back.txt\nset OutputFn = back\nset Rows = 3\n"
         "set labels = Columns|Rows",
         {"Ann Smith", "Bob Jones", "Cy Dee"}},
    };
    for (const auto& [exported, imported, labels] : cases) {
        SCOPED_TRACE(exported);
        const Transcript seen = play(exported + "\nok");
        EXPECT_THAT(seen.messages, ElementsAre());
        // An assertion that ends the test, since back() on an empty list would be undefined.
        ASSERT_FALSE(seen.logs.empty());
        // The leading line break makes sure that the first sentence starts a line of the log.
        EXPECT_THAT(seen.logs.back(), HasSubstr("\n" + lines_for_nodes));

        EXPECT_THAT(play(imported + "\nok").messages, ElementsAre());
        const tsmat back = read_dataset("back");
        // Labels and cells are both needed: the labels show the blanks, the cells show that no row
        // moved.
        EXPECT_EQ(texts_of(back.rdvn), labels);
        EXPECT_TRUE(has_cells(back, distinct_ties));
    }
}

TEST_F(LabelLineBreaks, MageKeepsEachLabelOnTheLineOfItsPointAndGroup) {
    // Nothing here reads a kinemage back, so the test looks at the lines: each label stays on the line it names.
    const Transcript mage = play("command Mage1Click\nset InputNetFn = net\nset pLaunch = No\nset NodeAtt = attr\nok");
    const std::string drawing = read_log("net.kin");
    // A node appears in two lists: the balls carry its number, as in {1 Ann Smith}, and the labels
    // have blanks in its place, as in {  Bob Jones}. Between them the three nodes cover both
    // forms.
    for (const std::string point : {"{1 Ann Smith} ", "{  Bob Jones} ", "{3 Cy Dee} ", "\n@group {team A}\n"})
        EXPECT_THAT(drawing, HasSubstr(point));
    EXPECT_THAT(mage.log(), HasSubstr("\nThe label \"Ann Smith\" of point 1 held a line break, written as a blank.\n"
                                      "The label \"Bob Jones\" of point 2 held a line break, written as a blank.\n"
                                      "The label \"Cy Dee\" of point 3 held a line break, written as a blank.\n"
                                      "The label \"team A\" of attribute 1 held a line break, written as a "
                                      "blank.\n"));
}

TEST_F(LabelLineBreaks, MageWritesATitleWithThemAsOneCaptionLine) {
    // Three break characters make two breaks here, because \r\n counts once. The log therefore
    // says 2.
    write_dataset("titled", distinct_ties, {.rows = {"a", "b", "c"}, .title = "Spring\r\nterm\nwave 2"});
    const Transcript mage = play("command Mage1Click\nset InputNetFn = titled\nset pLaunch = No\nok");
    // The next keyword is part of the expected text, so a caption that ran on to a second line
    // would fail.
    EXPECT_THAT(read_log("titled.kin"), HasSubstr("\n@caption\nSpring term wave 2\n@fontsizelabel"));
    EXPECT_THAT(mage.log(), HasSubstr("\nThe title \"Spring term wave 2\" held 2 line breaks, written as blanks.\n"));
}

TEST_F(LabelLineBreaks, LabelsWithoutThemGiveNoLog) {
    // Replaces the dataset of the fixture. The label with a blank of its own stays in, as a blank
    // alone must not be reported.
    write_dataset("net", distinct_ties, {{"Ann Smith", "Bob", "Cy"}});
    for (const std::string script : {"command Network2Click\nset InputNetFn = net\nset pLaunch = No",
                                     "command Krackplot2Click\nset InputNetFn = net",
                                     "command Mage1Click\nset InputNetFn = net\nset pLaunch = No"}) {
        const Transcript seen = play(script + "\nok");
        EXPECT_TRUE(seen.logs.empty()) << seen;
    }
}

}  // namespace
}  // namespace kovalt::test
