/*
 * Plays scripts of clicks, choices and typed cells in the matrix browser and reads back the
 * datasets it saves. browse() puts the command that opens the window ahead of a script, while a
 * bare play() goes on in the window already open. In these scripts grid row 0 and column 0 hold
 * the labels, so the first data cell is 1 1.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "base/settings.h"
#include "driver/command_test.h"
#include "editors/sheet.h"
#include "storage/dataset_names.h"
#include "storage/ufile.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class MatrixBrowser : public CommandTest {
protected:
    MatrixBrowser() {
        write_dataset("quay", {{0.123456, 2}, {NA, 4}});
        write_dataset("dock", {{7}});
    }

    Transcript browse(const std::string& script) { return play("command Browse1Click\n" + script); }
};

TEST_F(MatrixBrowser, ShowsRoundedValuesUnderNumbersForMissingLabels) {
    const SheetPage sheet = load_sheets("quay").front();
    // Takes the row before the column, while shown_text wants the column first.
    const auto shown = [&](int r, int c) { return shown_text(sheet.table, browser_layout, c, r); };
    EXPECT_THAT((Texts{shown(0, 2), shown(1, 1), shown(1, 2), shown(2, 1), sheet.caption}),
                ElementsAre("2", "0.123", "2", "", "quay"));
}

// Typing 0.123, the text the cell already shows, keeps the exact 0.123456; the missing text is
// saved as missing and a word as 0. Naming one row gives the other its number as a label.
TEST_F(MatrixBrowser, SavesEditsAndLeavesOtherCellsExact) {
    settings.missing_text = "?";
    const Transcript t = browse(R"(
        choose quay.##h
        click Open
        get nrows
        cell grid 1 1 = 0.123
        cell grid 1 2 = ?
        cell grid 2 2 = four
        cell grid 2 0 = Ida
        choose copy
        click Save)");
    EXPECT_THAT(t.values, ElementsAre("2"));
    const tsmat copy = read_dataset("copy");
    EXPECT_TRUE(has_cells(copy, {{0.123456, NA}, {NA, 0}}, 1e-7));
    EXPECT_THAT(copy.rdvn, ElementsAre("1", "Ida"));
    EXPECT_THAT(copy.mdvn, ElementsAre("quay"));
    EXPECT_EQ(ufile("copy").header().version, 5000);

    // No name is chosen again, so this goes to copy. The label outside ASCII takes the header's
    // version from 5000 to 6404.
    play("cell grid 0 1 = Ἰώ\nclick Save");
    EXPECT_THAT(read_dataset("copy").cdvn, ElementsAre("Ἰώ", "2"));
    EXPECT_EQ(ufile("copy").header().version, 6404);
}

TEST_F(MatrixBrowser, FillsUpSmallerTabsAndRefusesLargerOnes) {
    const Transcript t =
        browse("choose quay.##h\nclick Open\nchoose dock.##h\nclick Insert\nchoose both\nclick Save As");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("Tab quay is larger")));
    EXPECT_FALSE(HeaderFileExists("both"));

    // The active tab sets the saved size. With the 1 x 1 dock active, quay did not fit; with quay
    // active, dock is filled up to 2 x 2 with missing cells.
    play("set PageControl1 = quay\nclick Save");
    EXPECT_TRUE(has_cells(read_dataset("both", 2), {{7, NA}, {NA, NA}}));
}

TEST_F(MatrixBrowser, InsertedTabIsActiveAndGivesTheSavedLabels) {
    write_stack("trio", {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}, {{9, 10}, {11, 12}}},
                {.rows = {"r1", "r2"}, .columns = {"c1", "c2"}, .matrices = {"m1", "m2", "m3"}});
    write_dataset("solo", {{13, 14}, {15, 16}}, {{"zz1", "zz2"}, {"yy1", "yy2"}});
    const Transcript t = browse(
        "choose trio.##h\nclick Open\nchoose solo.##h\nclick Insert\nget PageControl1\nchoose saved\nclick Save As");
    EXPECT_THAT(t.values, ElementsAre("solo"));
    const tsmat saved = read_dataset("saved", 4);
    EXPECT_THAT(saved.rdvn, ElementsAre("zz1", "zz2"));
    EXPECT_THAT(saved.cdvn, ElementsAre("yy1", "yy2"));
    EXPECT_THAT(saved.mdvn, ElementsAre("m1", "m2", "m3", "solo"));
    EXPECT_TRUE(has_cells(saved, {{13, 14}, {15, 16}}));
}

TEST_F(MatrixBrowser, SaveAsksAgainAfterAnotherOpenOrAnotherVisit) {
    // The last Save has no name chosen for it; had it reused copy, that would now have the single
    // row of dock.
    browse("choose quay.##h\nclick Open\nchoose copy\nclick Save\nchoose dock.##h\nclick Open\nclick Save");
    EXPECT_EQ(read_dataset("copy").nr(), 2);

    play("choose one\nclick Save");
    browse("cell grid 1 1 = 8\nchoose two\nclick Save");
    EXPECT_TRUE(has_cells(read_dataset("one"), {{7}}));
    EXPECT_TRUE(has_cells(read_dataset("two"), {{8}}));
}

TEST_F(MatrixBrowser, EscapeClosesItUnlessACellIsBeingEdited) {
    browse("choose quay.##h\nclick Open");
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == "Matrix Browser") window = top;
    }
    ASSERT_NE(window, nullptr);
    auto* grid = window->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    // sendEvent delivers at once and leaves the event with the caller, so a local one will do and
    // its effect can be tested on the next line.
    const auto escape = [](QWidget& to) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&to, &key);
    };
    grid->setCurrentIndex(grid->model()->index(0, 1));
    grid->edit(grid->currentIndex());
    // Qt makes a cell's editor a child of the viewport, so finding one shows that editing has
    // begun.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    escape(*editor);
    EXPECT_TRUE(window->isVisible());
    escape(*grid);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MatrixBrowser, SavesMoreRowsThanTheOlderHeaderCanCount) {
    // 32768 is one more than a signed 16-bit count can hold.
    write_dataset("tall", Rows(32768, {1}));
    browse("choose tall.##h\nclick Open\nchoose copy\nclick Save");
    EXPECT_EQ(read_dataset("copy").nr(), 32768);
}

}  // namespace
}  // namespace kovalt::test
