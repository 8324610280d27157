#include "ui/sheet_view.h"

#include "driver/command_test.h"

namespace kovalt::test {
namespace {

class SheetViews : public CommandTest {};

TEST_F(SheetViews, AViewKeepsItsPageUntilTheTabsLetItGo) {
    SheetStack stack(worksheet_layout);
    ui::SheetTabs tabs(stack);
    SheetPage& page = stack.add("one", 3, 3);
    page.table.setsingle(2, 2, 0.1F);
    tabs.sync();
    ASSERT_EQ(tabs.count(), 1);
    const std::weak_ptr<SheetPage> held = stack.share(0);
    const ui::SheetModel& model = tabs.view(0)->sheet_model();
    EXPECT_EQ(model.index_of(2, 2).data().toString(), "0.1");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "A");

    // The stack drops its pages first, as closing every sheet does; the view still reads its own.
    stack.clear();
    EXPECT_FALSE(held.expired());
    EXPECT_EQ(model.index_of(2, 2).data().toString(), "0.1");
    tabs.sync();
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_TRUE(held.expired());
}

}  // namespace
}  // namespace kovalt::test
