/*
 * Implements the list controls on Qt's list widget: one with a single choice, and one with any
 * number of choices, shown as ticks or as highlighted rows. The multiple choice hides that
 * difference behind checked() and set_checked(), through which its other methods read and change
 * the choice. Replacing the items also resets the choice and lets the layout adapt to the new
 * contents.
 */
#include "ui/lists.h"

#include <QListWidget>
#include <algorithm>

#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

/// Opens just large enough for its items, within reason.
class FittingList final : public QListWidget {
public:
    // Five rows of 18 pixels in a frame 1 pixel wide give a margin of 2 * 1 + 4 = 6 and a height
    // of 5 * 18 + 6 = 96. Forty items are given the height of 16, beyond which the list scrolls.
    // An empty list has no row to measure, so it takes six rows of the font's height plus 2.
    QSize sizeHint() const override {
        const int rows = count() == 0 ? 6 : std::clamp(count(), 2, 16);
        const int row_height = count() == 0 ? fontMetrics().height() + 2 : sizeHintForRow(0);
        const int margin = 2 * frameWidth() + 4;
        return {std::clamp(sizeHintForColumn(0) + margin + 20, 160, 640), rows * row_height + margin};
    }
    // Lets a layout squeeze the list below its preferred size, to 320 by 80 at most.
    QSize minimumSizeHint() const override { return sizeHint().boundedTo({320, 80}); }
};

QListWidget& list_of(const Control& control) { return field<QListWidget>(control); }

Texts texts_of(const QListWidget& list) {
    Texts texts;
    for (int i = 0; i < list.count(); ++i) texts.push_back(from_qt(list.item(i)->text()));
    return texts;
}

void replace_items(QListWidget& list, const Texts& items) {
    list.clear();
    list.addItems(to_qt(items));
    // The size hint depends on the items, so the layout has to be told to ask for it again.
    list.updateGeometry();
}

void relay_clicks(Control& control) {
    control.widgets().relay(list_of(control), &QListWidget::itemClicked, Event::click);
    control.widgets().relay(list_of(control), &QListWidget::itemDoubleClicked, Event::double_click);
}

}  // namespace

ListBox::ListBox(std::string_view name, std::string_view caption, const Texts& items, int index)
    : Choice(make_widgets<FittingList>(name, caption, Shape::block)) {
    // The items go in before the signals are connected, so this first filling raises no change
    // event.
    set_items(items, index);
    widgets().relay(list_of(*this), &QListWidget::itemSelectionChanged, Event::change);
    relay_clicks(*this);
}

void ListBox::fill(const Texts& items) { replace_items(list_of(*this), items); }
Texts ListBox::items() const { return texts_of(list_of(*this)); }

int ListBox::index() const {
    // Asks for the selection and not for the current row, because in Qt a row can be current
    // without being selected.
    const auto chosen = list_of(*this).selectedItems();
    return chosen.isEmpty() ? -1 : list_of(*this).row(chosen.first());
}

// Moves the selection along with the current row, as index() reads the selection.
void ListBox::set_index(int index) { list_of(*this).setCurrentRow(index, QItemSelectionModel::ClearAndSelect); }

MultipleChoice::MultipleChoice(std::string_view name, std::string_view caption, const Texts& items, Mark mark)
    : Control(make_widgets<FittingList>(name, caption, Shape::block)), mark_(mark) {
    QListWidget& list = list_of(*this);
    set_items(items);
    if (mark == Mark::tick) {
        // With ticks, highlighting would look like a second kind of choice, so it is switched off.
        // A tick alters the item itself, hence itemChanged below, whereas highlighting alters the
        // list's selection.
        list.setSelectionMode(QListWidget::NoSelection);
        widgets().relay(list, &QListWidget::itemChanged, Event::change);
    } else {
        list.setSelectionMode(QListWidget::ExtendedSelection);
        widgets().relay(list, &QListWidget::itemSelectionChanged, Event::change);
    }
    relay_clicks(*this);
}

Texts MultipleChoice::items() const { return texts_of(list_of(*this)); }
int MultipleChoice::count() const { return list_of(*this).count(); }

void MultipleChoice::set_items(const Texts& items) {
    widgets().change_at_once([&] {
        replace_items(list_of(*this), items);
        // Needed for ticks even though new items are not chosen: Qt draws a check box only once an
        // item has a check state. The nested change_at_once() is intended to be part of this one.
        set_all_checked(false);
    });
}

bool MultipleChoice::checked(int index) const {
    // Qt returns null for an index outside the list, which makes the answer false here and
    // set_checked() do nothing.
    const QListWidgetItem* item = list_of(*this).item(index);
    return item && (mark_ == Mark::tick ? item->checkState() == Qt::Checked : item->isSelected());
}

void MultipleChoice::set_checked(int index, bool checked) {
    QListWidgetItem* item = list_of(*this).item(index);
    if (!item) return;
    mark_ == Mark::tick ? item->setCheckState(checked ? Qt::Checked : Qt::Unchecked) : item->setSelected(checked);
}

void MultipleChoice::set_all_checked(bool checked) {
    widgets().change_at_once([&] {
        for (int i = 0; i < count(); ++i) set_checked(i, checked);
    });
}

std::vector<int> MultipleChoice::checked_indices() const {
    std::vector<int> indices;
    for (int i = 0; i < count(); ++i) {
        if (checked(i)) indices.push_back(i);
    }
    return indices;
}

Texts MultipleChoice::checked_items() const {
    Texts texts;
    for (const int i : checked_indices()) texts.push_back(from_qt(list_of(*this).item(i)->text()));
    return texts;
}

Handler MultipleChoice::memento() {
    // The choice is kept as positions in the saved items, so those must be put back first;
    // set_items() also clears the choice.
    return [this, were = items(), chosen = checked_indices()] {
        set_items(were);
        for (const int i : chosen) set_checked(i, true);
    };
}

CheckList::CheckList(std::string_view name, std::string_view caption, const Texts& items,
                     std::initializer_list<int> checked)
    : MultipleChoice(name, caption, items, Mark::tick) {
    for (const int i : checked) set_checked(i, true);
}

}  // namespace kovalt::ui
