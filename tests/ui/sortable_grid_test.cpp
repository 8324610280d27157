/*
 * Drives a sortable grid through a small form, by script and by direct Qt signals and events. The
 * form fills a table whose row 0 and column 0 hold headings, and a click on a row copies that
 * row's value into an edit box. The view's model leaves the headings out, so model index (0, 0) is
 * row 1, column 1 of the table, and the tests convert between the two.
 */
#include "ui/sortable_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "driver/command_test.h"
#include "ui/form.h"
#include "ui/widgets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

struct ValueTable : ui::Form {
    ValueTable() : Form("Values") {
        add(Values, Chosen);
        // current_row() counts the heading row, so it indexes the table directly: the second row
        // of data is 2.
        Values.on_click([this] { Chosen.set_text(Values.table().getvalue(1, Values.current_row())); });
    }

    void fill() {
        tstringdb& table = Values.table();
        table.setrowcount(4);
        table.setcolcount(3);
        const char* texts[4][3] = {{"", "Value", "Frequency"}, {"a", "10", "2"}, {"b", "9", "x"}, {"c", "100", "1"}};
        for (int r = 0; r < 4; ++r) {
            // Table calls take the column first, while texts is indexed by the row first.
            for (int c = 0; c < 3; ++c) table.setvalue(c, r, texts[r][c]);
        }
        Values.refresh();
    }

    ui::SortableGrid Values{"Values"};
    ui::Edit Chosen{"Chosen", "Chosen:"};
};

QTableView& view_of(ui::SortableGrid& grid) { return static_cast<QTableView&>(*grid.widgets().field); }

std::vector<std::string> column(const tstringdb& table, int c) {
    std::vector<std::string> texts;
    for (int r = 0; r < table.rowcount(); ++r) texts.push_back(table.getvalue(c, r));
    return texts;
}

using SortableGridTest = CommandTest;

TEST_F(SortableGridTest, TheScriptedUserTypesAndReadsItsCells) {
    // The script's cell command takes the row first: "0 1" is row 0, column 1, which getvalue
    // reads as (1, 0). The answer to get leaves out the headings.
    const Transcript t = play([] { ui::remembered<ValueTable>().fill(), ui::remembered<ValueTable>().show(); },
                              "cell Values 2 2 = 7\ncell Values 0 1 = Count\nget Values");
    EXPECT_THAT(t.values, ElementsAre("10\t2|9\t7|100\t1"));
    ValueTable& form = ui::remembered<ValueTable>();
    EXPECT_EQ(form.Values.table().getvalue(2, 2), "7");
    EXPECT_EQ(form.Values.table().getvalue(1, 0), "Count");
}

TEST_F(SortableGridTest, AHeadingClickSortsAscendingThenDescendingAndARowClickIsHandled) {
    ValueTable& form = ui::remembered<ValueTable>();
    form.fill();
    QTableView& view = view_of(form.Values);
    emit view.horizontalHeader()->sectionClicked(0);
    // Compared as text the order would be 10, 100, 9, which is a, c, b.
    EXPECT_THAT(column(form.Values.table(), 0), ElementsAre("", "b", "a", "c"));  // 9, 10, 100: as numbers
    emit view.horizontalHeader()->sectionClicked(0);
    EXPECT_THAT(column(form.Values.table(), 1), ElementsAre("Value", "100", "10", "9"));
    EXPECT_EQ(view.model()->index(0, 0).data().toString(), "100");
    EXPECT_TRUE(view.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_FALSE(view.model()->index(2, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);  // "x"

    // setCurrentIndex does not emit clicked, so the test sends the signal itself. Model row 1 is
    // table row 2, which holds 10 after the descending sort.
    const QModelIndex second = view.model()->index(1, 0);
    view.setCurrentIndex(second);
    emit view.clicked(second);
    EXPECT_EQ(form.Chosen.text(), "10");
    EXPECT_EQ(form.Values.current_row(), 2);
}

TEST_F(SortableGridTest, InSymmetricModeTheCurrentCellIsMirroredOnASquareTableOnly) {
    ValueTable& form = ui::remembered<ValueTable>();
    form.fill();
    tstringdb& table = form.Values.table();
    table.symmetricmode = true;
    form.Values.set_current(1, 2);
    // Had the cell been mirrored, it would hold the "2" of column 2, row 1.
    EXPECT_EQ(table.getvalue(1, 2), "9");  // 4 rows, 3 columns: nothing moves

    table.setcolcount(4);
    form.Values.refresh();
    form.Values.set_current(3, 1);
    EXPECT_EQ(table.getvalue(3, 1), "100");  // from column 1, row 3
    EXPECT_EQ(view_of(form.Values).model()->index(0, 2).data().toString(), "100");
}

TEST_F(SortableGridTest, CopiesAndPastesThroughTheClipboard) {
    ValueTable& form = ui::remembered<ValueTable>();
    form.fill();
    QTableView& view = view_of(form.Values);
    view.setCurrentIndex(view.model()->index(0, 0));
    view.selectionModel()->select(QItemSelection(view.model()->index(0, 0), view.model()->index(1, 1)),
                                  QItemSelectionModel::ClearAndSelect);
    const auto press = [&](QKeySequence::StandardKey key) {
        // Takes the platform's first binding for the key. sendEvent delivers at once, so the local
        // event outlives its handling.
        const QKeySequence sequence(key);
        QKeyEvent event(QEvent::KeyPress, sequence[0].key(), sequence[0].keyboardModifiers());
        QApplication::sendEvent(&view, &event);
    };
    press(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "10\t2\r9\tx");

    QApplication::clipboard()->setText("p\tq\r\n");
    // Pasting starts at the current cell, column 2, row 3 of the table, so q falls in column 3,
    // one past the last, and the table has to widen.
    view.setCurrentIndex(view.model()->index(2, 1));
    press(QKeySequence::Paste);
    EXPECT_EQ(form.Values.table().getvalue(3, 3), "q");
    EXPECT_EQ(view.model()->columnCount(), 4);
}

}  // namespace
}  // namespace kovalt::test
