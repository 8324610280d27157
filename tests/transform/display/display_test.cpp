/*
 * Prints datasets through the display dialog and through a direct call to RunDisplayDataset, then
 * compares the logged text. The dialog remembers its accepted options from one run to the next,
 * which one test relies on and another shows the direct call to ignore. Refused input has to give
 * one message and log nothing.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "support/datasets.h"
#include "transform/display/commands.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Display : public CommandTest {
protected:
    Display() { write_dataset("net", {{0, 1.5, 2}, {NA, 0, 4}, {5, 6, 0}}, {{"Ida", "Jon", "Kim"}}); }

    // Options left out of the script keep whatever the dialog already holds, so earlier calls in
    // the same test can affect later ones.
    Transcript display(const std::string& name, const std::string& options = "") {
        return play(fmt::format("command Display1Click\nset DispDSFilename = {}\n{}\nok", name, options));
    }
};

TEST_F(Display, PrintsTheChosenPartInTheChosenFormat) {
    const Transcript t = display("net", R"(
        set DispDSRows = 2 1
        set DispDSCols = 1 to 2
        set DispDSWidth = 6
        set DispDSDecimals = 1
        set DispDSZerosAs = .
        set ScaleStr = 2)");
    // Rows come in the order listed and keep their original numbers. Jon's missing cell is blank
    // while his 0 prints as a dot, and Ida's 1.5 is scaled by 2 to 3.0.
    EXPECT_THAT(t.log(), HasSubstr("             1     2\n"
                                   "           Ida   Jon\n"
                                   "         ----- -----\n"
                                   "  2 Jon            .\n"
                                   "  1 Ida      .   3.0\n"));
    EXPECT_THAT(t.log(), HasSubstr("Matrix has 2 rows, 2 columns, and 1 levels."));
}

TEST_F(Display, SeparatesTheMatricesOfAStack) {
    write_stack("stack", {{{1}}, {{2}}}, {.matrices = {"Work", "Play"}});
    EXPECT_THAT(display("stack").log(), HasSubstr("\n------------------------------------------\n\nMatrix #2: Play\n"));
}

TEST_F(Display, RemembersWhatWasAcceptedOnly) {
    display("net", "set DispDSWidth = wide\nset DispDSDecimals = 2\nset DispDSRows =\nset ScaleStr = 2.50");
    const Transcript t = play(R"(
        command Display1Click
        set DispDSDecimals = 5
        cancel
        command Display1Click
        get DispDSWidth
        get DispDSDecimals
        get DispDSRows
        get ScaleStr)");
    // The unreadable width became MIN, the empty row list ALL, and 2.50 was rewritten as 2.5. The
    // 5 typed before cancel is gone, leaving the accepted 2.
    EXPECT_THAT(t.values, ElementsAre("MIN", "2", "ALL", "2.5"));
}

TEST_F(Display, SaysWhyNothingIsShown) {
    // All three scripts run while this array is built, before the first check.
    const std::pair<Transcript, std::string> cases[] = {
        {display("absent"), "ERROR: File does not exist."},
        {display("net", "set ScaleStr = twice"), "Not a valid floating point value: twice"},
        {display("net", "set DispDSRows = 2 9"), "Error loading file 2 9"},
    };
    for (const auto& [t, message] : cases) {
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_THAT(t.logs, IsEmpty());
    }
    // Only the data file is overwritten, so the dataset is still found and the failure comes from
    // reading its cells.
    write_bytes("net.##d", "short");
    EXPECT_THAT(display("net").text, testing::StartsWith("[message] Error loading file net The data file"));
}

TEST_F(Display, ANamedDatasetIsShownWholeWithoutAsking) {
    display("net", "set DispDSRows = 1");
    const Transcript t = play([] { RunDisplayDataset("net"); }, "");
    EXPECT_THAT(t.log(), HasSubstr("Width of field:                         0\n"));
    // All three rows appear although the dialog last accepted row 1 alone.
    EXPECT_THAT(t.log(), HasSubstr("Matrix has 3 rows, 3 columns, and 1 levels."));

    // Values far beyond a usable width are not passed on: the report shows 0 and MIN instead of
    // 30000.
    settings.ColumnWidth = settings.Decimals = 30000;
    const std::string absurd = play([] { RunDisplayDataset("net"); }, "").log();
    EXPECT_THAT(absurd,
                HasSubstr("Width of field:                         0\n# of decimals:                          MIN\n"));
}

}  // namespace
}  // namespace kovalt::test
