/*
 * Runs the matrix editor window through scripts of clicks, typed cells and answers, then checks
 * messages, shown values and written files. Some tests load a dataset before opening the window,
 * others type into the blank sheets it starts with. A choose or answer line stands before the
 * click whose dialog or question it serves. Further play calls go on in the window already open,
 * with its sheets as the last script left them.
 */
#include <filesystem>

#include <fmt/format.h>

#include "driver/command_test.h"
#include "editors/grid_editor/grid_files.h"
#include "editors/kept_cases.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::StartsWith;

class GridEditorWindow : public CommandTest {
protected:
    // Opens the window first; a test that wants to continue with the same sheets calls play
    // without it.
    Transcript edit(std::string_view script) {
        return play([] { grid_editor_show(); }, script);
    }
};

TEST_F(GridEditorWindow, SavesTypedCellsByTheExtensionChosen) {
    // While symmetric typing is on, 0.1 also goes to the mirrored cell, and the row label bee
    // becomes a column label as well. The 5 is typed with it off and extends the data to 3 by 3.
    const Transcript t = edit(R"(
        set SymmetricTyping = on
        cell grid 2 2 = 1
        cell grid 3 2 = 0.1
        cell grid 1 3 = bee
        set SymmetricTyping = off
        cell grid 4 4 = 5
        choose typed
        click SaveBtn
        choose typed.dl
        click Save all
        choose shown.csv
        click SaveBtn)");
    // The refused extension gives one message and no file, and the script goes on to the next
    // save.
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("cannot save .dl files")));
    const tsmat typed = read_dataset("typed");
    EXPECT_TRUE(has_cells(typed, {{1, 0.1f, NA}, {0.1f, NA, NA}, {NA, NA, 5}}, 0));
    EXPECT_THAT(typed.rdvn, ElementsAre("", "bee", ""));
    EXPECT_THAT(typed.cdvn, ElementsAre("", "bee", ""));
    // Saving as a dataset takes all three sheets, even with the button that writes just the shown
    // one to a text file.
    EXPECT_THAT(typed.mdvn, ElementsAre("Sheet 1", "Sheet 2", "Sheet 3"));
    EXPECT_FALSE(std::filesystem::exists("typed.dl"));
    EXPECT_THAT(read_bytes("shown.csv"), HasSubstr(",,1,0.1,"));
}

TEST_F(GridEditorWindow, ASaveAsADatasetThatStandsForAOneFileDatasetAsksBeforeReplacingIt) {
    write_dataset("T.kov", {{1, 2}, {3, 4}});
    const std::string theirs = read_bytes("T.kov");
    // T.##h names T.kov while no pair T has its header.
    const Transcript no = edit("cell grid 2 2 = 9\nchoose T.##h\nanswer No\nclick SaveBtn");
    EXPECT_THAT(no.messages, ElementsAre("T.kov already exists. Do you want to replace it?"));
    // Answering No must leave the file unchanged byte for byte.
    EXPECT_EQ(read_bytes("T.kov"), theirs);
    EXPECT_FALSE(std::filesystem::exists("T.##h"));
    // The 9 is still in the sheet after the refusal, so the same edit can be saved now.
    const Transcript yes = play("choose T.##h\nanswer Yes\nclick SaveBtn");
    EXPECT_THAT(yes.messages, ElementsAre("T.kov already exists. Do you want to replace it?"));
    // The cells go into the existing file, replacing its 2 by 2 matrix, and no separate pair is
    // begun.
    EXPECT_TRUE(has_cells(read_dataset("T.kov"), {{9}}));
    EXPECT_FALSE(std::filesystem::exists("T.##h"));
}

TEST_F(GridEditorWindow, BoxesFillAndResizeTheSheets) {
    write_stack("pair", {{{0.5, NA}, {NA, 2}}, {{NA, 0.5}, {3, NA}}}, {.matrices = {"one", "two"}});
    grid_editor_loadfile("pair");
    const Transcript t = edit(R"(
        click grid 3 3
        click Fill
        get ToRow
        set Replace = Specified values
        set ReplaceValue = 0.5
        set WithOption = Ones
        set ApplyTo = All sheets
        ok
        click Dimensions
        get NumLevs
        set NumRows = 1
        set NumLevs = 1
        ok
        choose filled
        click SaveBtn)");
    // Both boxes start from the loaded data: ToRow shows 2 and NumLevs counts the two sheets.
    EXPECT_EQ(t.values, (Texts{"2", "2"}));
    // The fill turns 0.5 into 1, then the second row and second sheet are cut off, leaving 1 and a
    // missing cell.
    EXPECT_THAT(read_stack("filled"), ElementsAre(Rows{{1, NA}}));

    // Loading again replaces the changed sheets, so saving gives back the untouched dataset.
    grid_editor_loadfile("pair");
    grid_editor_saveallkovalt("again");
    EXPECT_EQ(read_stack("again"), read_stack("pair"));
}

TEST_F(GridEditorWindow, PopupMenuInsertsAndDeletesWhereTheGridIsPointed) {
    write_dataset("abc", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{"a", "b", "c"}, {"x", "y", "z"}});
    struct Case {
        const char* script;
        Texts rows;
        Texts columns;
        Rows cells;
    };
    // Grid row 2 holds row a and grid column 2 column x, under the numbers and beside the labels.
    for (const auto& [script, rows, columns, cells] : {
             Case{"click grid 3 2\nclick Insert row",
                  {"a", "", "b", "c"},
                  {"x", "y", "z"},
                  {{1, 2, 3}, {NA, NA, NA}, {4, 5, 6}, {7, 8, 9}}},
             Case{"select grid rows 2 3\nclick Delete selected rows", {"c"}, {"x", "y", "z"}, {{7, 8, 9}}},
             Case{"select grid columns 3 3\nclick Delete selected columns",
                  {"a", "b", "c"},
                  {"x", "z"},
                  {{1, 3}, {4, 6}, {7, 9}}},
         }) {
        // The ends of a selection are included: rows 2 to 3 remove a and b, columns 3 to 3 remove
        // y alone. An inserted row has no label and missing cells.
        SCOPED_TRACE(script);
        // Each case starts from the stored dataset, without the previous case's edits.
        grid_editor_loadfile("abc");
        edit(std::string(script) + "\nchoose out\nclick SaveBtn");
        const tsmat out = read_dataset("out");
        EXPECT_THAT(texts_of(out.rdvn), ElementsAreArray(rows));
        EXPECT_THAT(texts_of(out.cdvn), ElementsAreArray(columns));
        EXPECT_TRUE(has_cells(out, cells, 0));
    }
}

TEST_F(GridEditorWindow, RefusesDimensionsThatNoSheetHoldsAndKeepsTheSheets) {
    // Two heading lines are added to each size. 2147483645 plus 2 just fits a 32-bit int and
    // 2147483647 plus 2 does not, so the limit has to be checked before adding.
    const Transcript rows = edit("cell grid 2 2 = 7\nclick Dimensions\nset NumRows = 2147483645\nok");
    EXPECT_THAT(rows.messages, ElementsAre(HasSubstr("at most 10000000 rows")));
    const Transcript columns = play("click Dimensions\nset NumCols = 2147483647\nok");
    EXPECT_THAT(columns.messages, ElementsAre(HasSubstr("at most 10000000 columns")));
    // Each sheet is a view of its own: so many could not be held.
    const Transcript sheets = play("click Dimensions\nset NumLevs = 100000\nok");
    EXPECT_THAT(sheets.messages, ElementsAre(HasSubstr("at most 1000 sheets")));
    const Transcript t = play("click Dimensions\nget NumRows\nget NumCols\nget NumLevs\ncancel\nget grid");
    // The refused sizes changed nothing. The text starts at the label row: ten tabs part a label
    // and ten data cells, and the 7 follows the blank label of the next row.
    EXPECT_THAT(t.values, ElementsAre("10", "10", "3", StartsWith("\t\t\t\t\t\t\t\t\t\t|\t7\t")));
}

TEST_F(GridEditorWindow, LoadsAQuotedCellWithALineBreakAsOneLabel) {
    // The semicolon separates fields here but is plain text inside quotes, and a doubled quote
    // stands for one quote mark.
    write_bytes("q.csv", "ID;x\n\"c\nd\";1\n\"e; \"\"f\"\"\";2\n\"open;3\n");
    grid_editor_loadfile("q.csv");
    const Transcript t = edit("get grid");
    // A quote that no later line closes takes the rest of the file.
    EXPECT_THAT(t.values, ElementsAre("ID\tx|c\nd\t1|e; \"f\"\t2|open;3\t"));
}

TEST_F(GridEditorWindow, SaysThatNoSheetsSaveNothing) {
    // Zero sheets is an accepted size, so both save buttons have to cope with an empty book.
    const Transcript t = edit("click Dimensions\nset NumLevs = 0\nok\nclick SaveBtn\nclick Save all");
    EXPECT_THAT(t.messages, ElementsAre("The Matrix Editor has no sheets, so nothing was saved.",
                                        "The Matrix Editor has no sheets, so nothing was saved."));
    EXPECT_FALSE(std::filesystem::exists(HeaderFileName("none")));
    EXPECT_FALSE(std::filesystem::exists("none.xlsx"));
}

TEST_F(GridEditorWindow, ASaveOverADatasetKeepsItsTitleAndTheCellsNobodyTouchedInTheirType) {
    // Each case supplies the stored type and the text to type. One cell is changed and saved under
    // the same name, then expect_kept compares the result.
    for (const KeptCase& c : kept_cases()) {
        SCOPED_TRACE(std::string(c.typed) + " over type " + std::to_string(int(c.dt)));
        write_kept_case("kept", c);
        grid_editor_loadfile("kept");
        const Transcript t = edit(fmt::format("cell grid 3 3 = {}\nchoose kept\nanswer Yes\nclick SaveBtn", c.typed));
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr("already exists")));
        expect_kept("kept", c);
    }
}

}  // namespace
}  // namespace kovalt::test
