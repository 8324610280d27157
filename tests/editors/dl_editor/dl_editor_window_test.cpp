/*
 * Drives the editor's real window with scripts and checks both what the user saw and what reached
 * the disk. Each get in a script adds one entry to the transcript's values, so adding or moving a
 * get shifts the indices checked after it. A grid comes as one text, with tabs between cells and |
 * between rows. edit() runs the command that opens the editor, while play() and obstacle() go on
 * in the window as the last script left it.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <filesystem>

#include <fmt/format.h>

#include "driver/command_test.h"
#include "editors/kept_cases.h"
#include "storage/dataset_names.h"
#include "support/biff_encryption.h"
#include "support/datasets.h"
#include "table/workbook.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class DLEditor : public CommandTest {
protected:
    Transcript edit(const std::string& script) { return play("command DLEditor1Click\n" + script); }
};

// The first save is refused for want of a layout and needs no choose line. The save into nowhere
// fails and must leave no trace in the log.
TEST_F(DLEditor, SavesTheGridByItsLayoutAndReportsOnlyWhatWasWritten) {
    const Transcript t = edit(R"(
        cell grid1 0 0 = ann
        cell grid1 0 1 = bob
        cell grid1 0 2 = 2
        cell grid1 1 0 = bob
        cell grid1 1 1 = cy
        click SaveBtn
        set TypeOfData = Edgelist1 ego alter [value])
        get recodetozero
        get SortAlphabetically
        choose nowhere/net
        click SaveBtn
        choose net
        click Save KOVALT dataset
        get Memo1
        get PageControl1)");
    EXPECT_THAT(t.messages, ElementsAre("You haven't selected the type of data.", HasSubstr("nowhere")));
    EXPECT_THAT(t.values[0], "on");
    EXPECT_THAT(t.values[1], "on");
    EXPECT_THAT(t.values[2], Not(HasSubstr("nowhere")));
    EXPECT_THAT(t.values[2], HasSubstr("A matrix of 3 rows and 3 columns was saved as dataset "));
    EXPECT_EQ(t.values[3], "Log");
    const tsmat net = read_dataset("net");
    EXPECT_THAT(net.rdvn, ElementsAre("ann", "bob", "cy"));
    // bob to cy has no value and counts as 1. recodetozero starts on, so the cells without a tie
    // are 0 instead of missing.
    EXPECT_TRUE(has_cells(net, {{0, 2, 0}, {0, 0, 1}, {0, 0, 0}}));
}

TEST_F(DLEditor, ADatasetSavedUnderAnotherKindOfNameReplacesOneOnlyWhenTheUserSaysSo) {
    write_dataset("net", {{1, 2}, {3, 4}}, {.rows = {"a", "b"}});
    const std::string header = read_bytes("net.##h");
    // The picker asked about net.txt, not about the dataset net that the save writes.
    const Transcript no = edit("cell grid1 0 0 = 5\nset TypeOfData = #1\nchoose net.txt\nanswer No\nclick SaveBtn");
    EXPECT_THAT(no.messages, ElementsAre("net.##h already exists. Do you want to replace it?"));
    EXPECT_EQ(read_bytes("net.##h"), header);
    // play() instead of edit() stays in the same editor, so the 5 typed before is what gets saved.
    // One row afterwards, where net had two, shows that the dataset was replaced.
    const Transcript yes = play("choose net.txt\nanswer Yes\nclick SaveBtn");
    EXPECT_THAT(yes.messages, ElementsAre("net.##h already exists. Do you want to replace it?"));
    EXPECT_EQ(read_dataset("net").nr(), 1);
}

// A failed ok leaves the load box open, which is why a cancel follows it. Loading pair switches
// recodetozero off; otherwise the empty cell of b would be saved to copy as 0, not as missing.
TEST_F(DLEditor, LoadBoxClearsTheGridOnlyOnceADatasetIsRead) {
    write_dataset("pair", {{0, 0.1}, {NA, 2.5}}, {{"a", "b"}});
    const Transcript t = edit(R"(
        cell grid1 0 0 = kept
        click LoadKovaltBtn
        cancel
        click LoadKovaltBtn
        set kovaltfn = absent
        ok
        cancel
        get grid1
        click LoadKovaltBtn
        set kovaltfn = pair
        set DisplayFormat = Matrix (tabular form)
        ok
        get TypeOfData
        get rowheadings
        get recodetozero
        get grid1
        choose copy
        click SaveBtn)");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("absent")));
    EXPECT_THAT(t.values[0], StartsWith("kept\t"));
    EXPECT_EQ(t.values[1], "Full matrix ");
    EXPECT_EQ(t.values[2], "on");
    EXPECT_EQ(t.values[3], "off");
    // The shortest text of each single; a missing cell is empty.
    EXPECT_THAT(t.values[4], StartsWith("\ta\tb|a\t0\t0.1|b\t\t2.5"));
    const tsmat copy = read_dataset("copy");
    EXPECT_TRUE(has_cells(copy, {{0, 0.1f}, {NA, 2.5}}, 0));
    EXPECT_THAT(copy.cdvn, ElementsAre("a", "b"));
}

// Zeros are no ties, so p to y is not listed for r. The triples choose no layout, and the save is
// refused. The node list chooses one but has no place for values, so the 4 from a to b comes back
// as 1.
TEST_F(DLEditor, LoadBoxListsTiesAndChoosesTheLayoutThatReadsThemBack) {
    write_stack("two", {{{1, 0, 3}}, {{0, 2, 0}}}, {.rows = {"p"}, .columns = {"x", "y", "z"}, .matrices = {"r", "s"}});
    write_dataset("one", {{0, 4}, {1, 0}}, {{"a", "b"}});
    const Transcript t = edit(R"(
        click LoadKovaltBtn
        set kovaltfn = two
        set DisplayFormat = Valued Triples (node node relation value)
        ok
        get grid1
        get TypeOfData
        click SaveBtn
        click LoadKovaltBtn
        set kovaltfn = one
        set DisplayFormat = Nodelist (ego alter1 alter2 alter3 ...)
        ok
        get grid1
        get TypeOfData
        choose back
        click SaveBtn)");
    EXPECT_EQ(t.values[0], "p\tx\tr\t1|p\tz\tr\t3|p\ty\ts\t2");
    EXPECT_EQ(t.values[1], "");
    EXPECT_THAT(t.messages, ElementsAre("You haven't selected the type of data."));
    EXPECT_EQ(t.values[2], "a\tb|b\ta");
    EXPECT_EQ(t.values[3], "Nodelist1 (ego alter1 alter2 ...)");
    EXPECT_TRUE(has_cells(read_dataset("back"), {{0, 1}, {1, 0}}));
}

TEST_F(DLEditor, OpenBoxLoadsByTheFilesKindAndLogsTheGridsSize) {
    write_dataset("pair", {{1, 2}, {3, 4}});
    // The byte order mark, the quotes and the CR LF line ends must not end up in the cells.
    write_bytes("ties.csv", "\xEF\xBB\xBF\"ann\",bob\r\ncy,\"dee\"\r\n");
    write_bytes("other.dat", "x y\n");
    const Transcript t = edit(R"(
        click OpenBtn
        set ifn = pair.##h
        set whichmat = 1
        ok
        get TypeOfData
        get rowheadings
        click OpenBtn
        set ifn = ties.csv
        ok
        get grid1
        click OpenBtn
        set ifn = other.dat
        ok
        get grid1
        get Memo1)");
    EXPECT_EQ(t.values[0], "Full matrix ");
    EXPECT_EQ(t.values[1], "off");
    EXPECT_EQ(t.values[2], "ann\tbob|cy\tdee");
    EXPECT_EQ(t.values[3], t.values[2]);
    // The 2 by 2 dataset is logged as 3 by 3, a row and a column more than its cells. The dat file
    // loads nothing, so the grid of ties.csv stays and its size is logged again.
    EXPECT_EQ(t.values[4], "Using 3 rows and 3 columns.||Using 2 rows and 2 columns.||Using 2 rows and 2 columns.");
}

TEST_F(DLEditor, OpenBoxListsAWorkbooksSheetsAndTheMatrixIsNamedAfterTheOneLoaded) {
    Workbook book;
    book.sheets.emplace_back("first").resize(1, 1);
    book.sheets[0].set_number(0, 0, 9);
    Worksheet& second = book.sheets.emplace_back("second");
    second.resize(2, 2);
    second.set_text(0, 1, "x");
    second.set_text(1, 0, "a");
    second.set_number(1, 1, 0.25);
    book.write("book.xlsx");
    const Transcript t = edit(R"(
        click OpenBtn
        set ifn = book.xlsx
        get Sheets
        set Sheets = second
        ok
        get grid1
        set TypeOfData = Full matrix
        set recodetozero = off
        choose net
        click SaveBtn
        click Set to specific values
        get rows
        set rows = 3
        set cols = many
        ok
        get grid1)");
    EXPECT_EQ(t.values[0], "first");
    EXPECT_EQ(t.values[1], "\tx|a\t0.25");
    const tsmat net = read_dataset("net");
    // The sheet's first row and column serve as headings, which leaves a single cell.
    EXPECT_TRUE(has_cells(net, {{0.25}}));
    EXPECT_THAT(net.mdvn, ElementsAre("second"));
    EXPECT_EQ(t.values[2], "30");
    // many is no number, yet the rows are still set: two | mean three rows. The three tabs show at
    // least four columns, more than the sheet had.
    EXPECT_THAT(t.values[3], StartsWith("\tx\t\t"));
    EXPECT_EQ(std::ranges::count(t.values[3], '|'), 2);
}

TEST_F(DLEditor, AWorkbookCutShortOrWithoutASheetLeavesTheGridAsItWas) {
    // Each round looks for its own message among possibly several, because the box may also
    // complain about the workbook of the round before. The typed cell must survive the refusal.
    for (const RefusedWorkbook& refused : write_cut_workbooks()) {
        SCOPED_TRACE(refused.file);
        const Transcript t =
            edit("cell grid1 0 0 = kept\nclick OpenBtn\nset ifn = " + refused.file + "\nok\nget grid1");
        // The box keeps the name that it was given last, and lists that workbook's sheets as it opens.
        EXPECT_THAT(t.messages, testing::Contains(refused.told));
        EXPECT_THAT(t.values, ElementsAre(StartsWith("kept\t")));
    }
}

TEST_F(DLEditor, PilesKeepForcedSymmetryAndSelectingStopsEditing) {
    const Transcript t = edit(R"(
        set TypeOfData = Piles (1-mode)
        get symmetrize
        cell grid1 0 0 = a
        cell grid1 1 0 = b
        set EditingMode = Select cells
        select grid1 rows 0
        click Delete rows
        get grid1)");
    EXPECT_EQ(t.values[0], "on");
    // obstacle() plays the lines and gives the reason why they cannot be played, or an empty text
    // if they can.
    EXPECT_THAT(obstacle("set symmetrize = off"), HasSubstr("disabled"));
    EXPECT_THAT(t.values[1], StartsWith("b\t"));
    EXPECT_THAT(obstacle("cell grid1 0 0 = c"), HasSubstr("read-only"));
    EXPECT_EQ(obstacle("set EditingMode = Edit cells\ncell grid1 0 0 = c"), "");
}

TEST_F(DLEditor, PopupMenuActsAtTheCurrentCell) {
    struct Case {
        const char* item;
        const char* grid;
    };
    // On a fitted grid of a heading row and column and two rows and columns of cells, at row 1, column 1.
    for (const auto& [item, grid] : {
             Case{"Insert column before", "\t\tx\ty|a\t\t1\t2|b\t\t3\t4"},
             Case{"Insert column after", "\tx\t\ty|a\t1\t\t2|b\t3\t\t4"},
             Case{"Delete column", "\ty|a\t2|b\t4"},
             Case{"Delete row", "\tx\ty|b\t3\t4"},
         }) {
        SCOPED_TRACE(item);
        // In this raw string \t reaches the driver as a backslash and a t, while the expected
        // grids hold real tabs. FitBtn cuts off the empty rows and columns, so the grid can be
        // compared whole.
        const Transcript t = edit(fmt::format(R"(
            click NewBtn
            clipboard \tx\ty|a\t1\t2|b\t3\t4
            click grid1 0 0
            click Paste
            click grid1 1 1
            click {}
            click FitBtn
            get grid1)",
                                              item));
        EXPECT_EQ(t.values, Texts{grid});
    }
}

TEST_F(DLEditor, PastesFromTheCurrentCellAndCopiesTheSelection) {
    const Transcript t = edit(R"(
        clipboard a\tb|c\td
        click grid1 29 28
        click Paste
        select grid1 29 28 30 29
        click Copy
        get clipboard
        click FitBtn
        get grid1)");
    // The grid grows to hold the text, with a row and a column to spare.
    EXPECT_EQ(t.values[0], R"(a\tb)"
                           "\r"
                           R"(c\td)");  // as the driver writes a tab
    // The grid starts with 30 rows and columns, counted from 0, so two rows pasted at row 29 need
    // a 31st, while columns 28 and 29 just fit. 30 separators mean 31 rows.
    EXPECT_EQ(std::ranges::count(t.values[1], '|'), 30);
    EXPECT_THAT(t.values[1], testing::EndsWith("\ta\tb|" + std::string(28, '\t') + "c\td"));
}

/// A key pressed on a widget, as the keyboard sends it.
void press(QWidget& widget, Qt::Key key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers before it returns and does not take the event over, so an event on the
    // stack will do. A posted one would wait for an event loop, which the driver does not run.
    QApplication::sendEvent(&widget, &event);
}

TEST_F(DLEditor, KeysEditAgainAndArrowsLeaveACellAtTheEndsOfItsText) {
    edit("cell grid1 1 0 = one\ncell grid1 1 1 = two\nclick grid1 0 1");
    QTableView* grid = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!grid) grid = window->findChild<QTableView*>("grid1");
    }
    ASSERT_NE(grid, nullptr);
    EXPECT_THAT(obstacle("cell grid1 0 1 = c"), HasSubstr("read-only"));
    // The grid refuses the driver's text after the click, so the key itself has to start the
    // editing. The cursor then stands behind the x, and Right leaves the cell for column 2.
    press(*grid, Qt::Key_X, "x");
    QLineEdit* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    press(*editor, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().column(), 2);

    // Delete on whole columns deletes them.
    const Transcript t = play("set EditingMode = Select cells\nselect grid1 columns 0 1\nget grid1");
    press(*grid, Qt::Key_Delete);
    const Transcript after = play("get grid1");
    EXPECT_THAT(t.values[0], StartsWith("\tx\t\t"));
    EXPECT_THAT(after.values[0], StartsWith("\t\t"));
    // 27 tabs mean 28 columns, so two of the 30 are gone, and the x in column 1 with them. Cells
    // that were only emptied would leave 29 tabs.
    EXPECT_EQ(std::ranges::count(after.values[0].substr(0, after.values[0].find('|')), '\t'), 27);
}

TEST_F(DLEditor, RefusesAGridSizeThatNoSheetHoldsAndKeepsTheGrid) {
    struct Case {
        const char* rows;
        const char* columns;
    };
    // In 32 bits 4 times 2147483645 would wrap to -12, which no upper limit catches. 1000000000 by
    // 1 fits 32 bits and is over the limit all the same. Opened again, the box must still show 30
    // by 30.
    for (const auto& [rows, columns] : {Case{"2147483647", "3"}, Case{"4", "2147483645"}, Case{"1000000000", "1"}}) {
        SCOPED_TRACE(rows);
        const Transcript t =
            edit(fmt::format("cell grid1 0 0 = kept\nclick Set to specific values\nset rows = {}\nset cols = {}\nok\n"
                             "click Set to specific values\nget rows\nget cols\ncancel\nget grid1",
                             rows, columns));
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr("A sheet holds at most 10000000 ")));
        ASSERT_THAT(t.values, testing::SizeIs(3));
        EXPECT_EQ(t.values[0], "30");
        EXPECT_EQ(t.values[1], "30");
        EXPECT_THAT(t.values[2], StartsWith("kept\t"));
    }
}

TEST_F(DLEditor, SaysWhyAnEmptyGridOrATitleThatNoHeaderHoldsSavesNothing) {
    const std::string full_title(255, 't'), long_title(300, 't');
    struct Case {
        std::string title;
        const char* told;  // empty: saved, with the title whole
    };
    // The titles lie on both sides of two limits: accents and a dash are kept but Cyrillic letters
    // refused, and 255 characters are kept but 300 refused.
    for (const auto& [typed, told] :
         {Case{"Réseau – année", ""}, Case{full_title, ""}, Case{"Сеть", "\"С\" is none of them"},
          Case{long_title, "at most 255 characters"}}) {
        SCOPED_TRACE(typed);
        // A header left by the round before would look like a save in a round that must be
        // refused.
        std::filesystem::remove(HeaderFileName("net"));
        const Transcript t = edit("cell grid1 0 0 = a\ncell grid1 1 0 = b\nset TypeOfData = #3\nset title = " + typed +
                                  "\nchoose net\nclick SaveBtn");
        if (*told) {
            EXPECT_THAT(t.messages, ElementsAre(AllOf(HasSubstr(told), HasSubstr("Nothing was saved."))));
            EXPECT_FALSE(std::filesystem::exists(HeaderFileName("net")));
        } else {
            EXPECT_THAT(t.messages, testing::IsEmpty());
            EXPECT_EQ(read_dataset("net").title, typed);
        }
    }
    // No choose line is given, so the refusal has to come before a file is asked for. 29
    // separators mean that the new grid has 30 rows.
    const Transcript empty = edit("click NewBtn\nset title =\nclick SaveBtn\nget grid1");
    EXPECT_THAT(empty.messages, ElementsAre("The grid is empty, so nothing was saved."));
    EXPECT_FALSE(std::filesystem::exists(HeaderFileName("empty")));
    EXPECT_EQ(std::ranges::count(empty.values.at(0), '|'), 29);
}

TEST_F(DLEditor, AMatrixSavedOverTheDatasetItCameFromKeepsTheCellsNobodyTouchedInTheirType) {
    // Both ways in: the box that loads a dataset, and the open box.
    for (const char* load : {"click LoadKovaltBtn\nset kovaltfn = kept\nok", "click OpenBtn\nset ifn = kept.##h\nok"}) {
        for (const KeptCase& c : kept_cases()) {
            SCOPED_TRACE(std::string(c.typed) + " over type " + std::to_string(int(c.dt)) + " by " + load);
            write_kept_case("kept", c);
            // Labels take up row 0 and column 0, so grid cell 2, 2 is the matrix's second row and
            // column. Recoding is off so that missing cells stay missing. Choosing kept itself,
            // unlike a name such as net.txt above, brings no question about replacing it.
            const Transcript t = edit(
                fmt::format("{}\nset TypeOfData = Full matrix\nset recodetozero = off\nset title = Counts of 2027\n"
                            "cell grid1 2 2 = {}\nchoose kept\nclick SaveBtn",
                            load, c.typed));
            EXPECT_THAT(t.messages, testing::IsEmpty());
            expect_kept("kept", c);
        }
    }
}

TEST_F(DLEditor, TiesListedFromADatasetAndSavedOverItKeepTheirValuesInTheDatasetsTypeAndItsTitle) {
    struct Way {
        const char* format;
        int value_column;
        const char* then;
        // What a tie counts when its value cell is empty: in an edge list the pair alone makes it
        // 1.
        double unvalued;
    };
    const Way ways[] = {
        {"Valued Edgelist (node node value)", 2, "", 1},
        {"Valued Triples (node node relation value)", 3, "", 1},
        // The values become the one relation column of an edge array, where an empty cell is no tie.
        {"Valued Edgelist (node node value)", 2,
         "set TypeOfData = Edgearray1 (ego alter rel1 rel2 ..)\nset colheadings = off\n", 0},
    };
    for (const Way& way : ways) {
        for (const KeptCase& c : kept_cases()) {
            SCOPED_TRACE(fmt::format("{} over type {} as {} {}", c.typed, int(c.dt), way.format, way.then));
            write_kept_case("kept", c);
            // The title box is emptied first, so that a title saved later comes from the dataset.
            // The typed value goes to the last listed tie, whose row is one less than their number
            // because rows count from 0.
            const Transcript t =
                edit(fmt::format("set title =\nclick LoadKovaltBtn\nset kovaltfn = kept\nset DisplayFormat = {}\nok\n{}"
                                 "cell grid1 {} {} = {}\nchoose kept\nclick SaveBtn",
                                 way.format, way.then, listed_ties(c) - 1, way.value_column, c.typed));
            EXPECT_THAT(t.messages, testing::IsEmpty());
            expect_listed_kept("kept", c, way.unvalued);
        }
    }
    // New data are saved in singles.
    edit(
        "click NewBtn\nset TypeOfData = Edgelist1 ego alter [value])\ncell grid1 0 0 = a\ncell grid1 0 1 = b\n"
        "cell grid1 0 2 = 84621094\nchoose new\nclick SaveBtn");
    EXPECT_EQ(stored_type("new"), datatype::singledt);
    // Between 67108864 and 134217728 singles are 8 apart, so 84621094 goes to the nearest multiple
    // of 8, 84621096. Loading in doubles adds no rounding of its own.
    EXPECT_EQ(load_dataset<tdmat>("new")(1, 2), 84621096);
}

}  // namespace
}  // namespace kovalt::test
