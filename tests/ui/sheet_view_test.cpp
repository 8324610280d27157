/*
 * Checks the tabbed sheet views against the pages they show and against Qt's own widgets. One test
 * follows the lifetime of a page: the stack and its view both hold it, so it goes only once the
 * tabs are synced after the stack is cleared. The others compare text widths and heading sizes
 * with what QFontMetrics and a plain QTableView give.
 */
#include "ui/sheet_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <string_view>
#include <utility>

#include "driver/command_test.h"

namespace kovalt::test {
namespace {

class SheetViews : public CommandTest {};

TEST_F(SheetViews, AViewKeepsItsPageUntilTheTabsLetItGo) {
    SheetStack stack(worksheet_layout);
    ui::SheetTabs tabs(stack);
    SheetPage& page = stack.add("one", 3, 3);
    // The cell holds a float, and its text must be the short "0.1", not the longer digits of the
    // same value as a double.
    page.table.setsingle(2, 2, 0.1F);
    tabs.sync();
    ASSERT_EQ(tabs.count(), 1);
    // A weak pointer watches the page without keeping it alive; a shared one here would make the
    // last check fail.
    const std::weak_ptr<SheetPage> held = stack.share(0);
    const ui::SheetModel& model = tabs.view(0)->sheet_model();
    EXPECT_EQ(model.index_of(2, 2).data().toString(), "0.1");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "A");

    // The stack drops its pages first, as closing every sheet does; the view still reads its own.
    stack.clear();
    EXPECT_FALSE(held.expired());
    EXPECT_EQ(model.index_of(2, 2).data().toString(), "0.1");
    // Syncing drops the view and with it the page, so neither model nor page may be used after
    // this line.
    tabs.sync();
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_TRUE(held.expired());
}

TEST_F(SheetViews, TextWidthsAreThoseOfTheLaidOutTexts) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont large = QApplication::font();
    large.setPointSize(17);
    for (const QFont& font : {QApplication::font(), bold, large}) {
        const ui::TextWidths measure(font);
        const QFontMetrics metrics(font);
        for (const char* text : {"0", "0.1", "-12.375", "1E38", "9.99999968E37", "+7", "1111", "", "actor17", "Wave",
                                 "3 4", "2,5", "AV", "ALM", "WAVE", "TY7", "\u00e9t\u00e9"}) {
            EXPECT_EQ(measure(std::string_view(text)), metrics.horizontalAdvance(QString::fromUtf8(text)))
                << text << " in " << font.toString().toStdString();
        }
    }
}

TEST_F(SheetViews, ALargeSheetsNumberedHeadingsTakeTheSizesTheirSectionsAsk) {
    SheetStack stack(worksheet_layout);
    SheetPage& page = stack.add("big", 1002, 1002);
    ui::SheetView numbered(stack.share(0), stack.layout);
    ui::SheetModel model(page.table, stack.layout);
    QTableView plain;
    plain.setModel(&model);
    for (const auto& [ours, theirs] : {std::pair{numbered.verticalHeader(), plain.verticalHeader()},
                                       std::pair{numbered.horizontalHeader(), plain.horizontalHeader()}}) {
        // Without this check the sizes could agree merely because both views use Qt's own header.
        EXPECT_NE(dynamic_cast<ui::NumberedHeader*>(ours), nullptr);
        EXPECT_EQ(ours->sizeHint(), theirs->sizeHint());
    }
}

}  // namespace
}  // namespace kovalt::test
