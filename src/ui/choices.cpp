/*
 * Implements one-of-several controls over Qt's radio buttons and combo boxes, which hold the items
 * and the choice themselves. The base class replaces items, searches them and checks reads through
 * the virtual fill, items and index functions of the concrete controls. Changes made in several
 * steps run with events muted and end in one change event. An editable box takes its text as the
 * value and derives the index from it.
 */
#include "ui/choices.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/strings.h"
#include "platform/error.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

QButtonGroup& buttons_of(const RadioGroup& group) { return *group.widgets().field->findChild<QButtonGroup*>(); }
QComboBox& combo_of(const ComboBox& box) { return field<QComboBox>(box); }

}  // namespace

// The index is set after the filling, since fill discards the old choice. Handlers see the
// finished list, and they run even if the new items equal the old ones.
void Choice::set_items(const Texts& items, int index) {
    widgets().change_at_once([&] {
        fill(items);
        set_index(index);
    });
}

std::string Choice::text() const { return index() < 0 ? std::string() : items()[index()]; }

int Choice::find(std::string_view text) const {
    const Texts all = items();
    // An exact match goes before one that ignores case: among "a" and "A", the text "A" gives 1,
    // not 0.
    auto found = std::ranges::find(all, text);
    if (found == all.end())
        found = std::ranges::find_if(all, [&](const auto& item) { return EqualNoCase(item, text); });
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

int Choice::required_index() const {
    if (index() >= 0) return index();
    // The outer Trim drops the leading blank that is left when the caption is empty.
    throw Error(Trim(Trim(caption()) + " Choose one of the listed options."));
}

void Choice::require_count(int values) const {
    if (count() != values) {
        throw std::logic_error(fmt::format("{} has {} items, but is read as a choice among {}.",
                                           from_qt(widgets().field->objectName()), count(), values));
    }
}

Handler Choice::memento() {
    // Items and index are captured now, not when the handler runs. If the items are still the
    // same, setting the index is enough and the list is not rebuilt. The handler holds `this`, so
    // the control must outlive it.
    return [this, were = items(), was = index()] { were == items() ? set_index(was) : set_items(were, was); };
}

RadioGroup::RadioGroup(std::string_view name, std::string_view caption, const Texts& items, int index)
    : Choice(make_widgets<QGroupBox>(name, caption, Shape::captioned)) {
    QWidget* box = widgets().field;
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    (new QGridLayout(box))->setAlignment(Qt::AlignTop);
    // The group has to exist before set_items, because buttons_of looks it up among the children
    // of the box.
    auto* buttons = new QButtonGroup(box);
    set_items(items, index);
    QObject::connect(buttons, &QButtonGroup::idToggled, &widgets(), [this](int, bool checked) {
        // Moving the choice toggles one button off and another on; counting the second alone gives
        // one change event.
        if (checked) widgets().fire(Event::change);
    });
    widgets().relay(*buttons, &QButtonGroup::idClicked, Event::click);
}

void RadioGroup::fill(const Texts& items) {
    // A deleted button leaves both the group and the layout, so the new ones can take ids from 0
    // again.
    qDeleteAll(buttons_of(*this).buttons());
    auto& grid = static_cast<QGridLayout&>(*widgets().field->layout());
    const int count = static_cast<int>(items.size());
    // Rounded up: 5 items in 2 columns make (5 + 2 - 1) / 2 = 3 rows, and item 3 goes to row 0 of
    // column 1. Without items there are 0 rows, but then the loop does not divide by them.
    const int rows = (count + columns_ - 1) / columns_;
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(to_qt(items[i]));
        grid.addWidget(button, i % rows, i / rows);
        // The id is the item's index, on which index(), set_index() and the item setters rely.
        buttons_of(*this).addButton(button, i);
    }
}

Texts RadioGroup::items() const {
    Texts texts;
    for (const QAbstractButton* button : buttons_of(*this).buttons()) texts.push_back(from_qt(button->text()));
    return texts;
}

int RadioGroup::index() const { return buttons_of(*this).checkedId(); }

void RadioGroup::set_index(int index) {
    QButtonGroup& buttons = buttons_of(*this);
    if (QAbstractButton* button = buttons.button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* chosen = buttons.checkedButton()) {
        // An exclusive group refuses to uncheck its chosen button, so exclusiveness is lifted for
        // a moment. The toggle handler ignores buttons going off, hence the change event fired by
        // hand.
        buttons.setExclusive(false);
        chosen->setChecked(false);
        buttons.setExclusive(true);
        widgets().fire(Event::change);
    }
}

void RadioGroup::set_item_enabled(int index, bool enabled) {
    if (QAbstractButton* button = buttons_of(*this).button(index)) button->setEnabled(enabled);
}

void RadioGroup::set_item_caption(int index, std::string_view caption) {
    if (QAbstractButton* button = buttons_of(*this).button(index)) button->setText(to_qt(caption));
}

RadioGroup& RadioGroup::columns(int count) {
    columns_ = std::max(count, 1);
    // Grid positions are worked out in fill, so the buttons are made anew. Calls of
    // set_item_enabled have to come after this one, as new buttons start enabled.
    set_items(items(), index());
    return *this;
}

ComboBox::ComboBox(std::string_view name, std::string_view caption, const Texts& items, int index)
    : Choice(make_widgets<QComboBox>(name, caption, Shape::line)) {
    QComboBox& combo = combo_of(*this);
    combo.setMaxVisibleItems(20);
    // A list that starts empty has no texts to take its width from.
    if (items.empty()) combo.setMinimumContentsLength(16);
    set_items(items, index);
    QObject::connect(&combo, &QComboBox::currentIndexChanged, &widgets(), [this, &combo] {
        // An editable box reports changes of its text instead; firing here too would announce one
        // pick twice.
        if (!combo.isEditable()) widgets().fire(Event::change);
    });
}

void ComboBox::fill(const Texts& items) {
    combo_of(*this).clear();
    // Qt may choose the first item by itself when an empty box is filled; set_items puts the
    // wanted index in place afterwards.
    combo_of(*this).addItems(to_qt(items));
}

Texts ComboBox::items() const {
    Texts texts;
    for (int i = 0; i < combo_of(*this).count(); ++i) texts.push_back(from_qt(combo_of(*this).itemText(i)));
    return texts;
}

int ComboBox::index() const { return combo_of(*this).currentIndex(); }
void ComboBox::set_index(int index) { combo_of(*this).setCurrentIndex(index); }

EditableComboBox::EditableComboBox(std::string_view name, std::string_view caption, const Texts& items,
                                   std::string_view text)
    : ComboBox(name, caption, items, -1) {
    QComboBox& combo = combo_of(*this);
    combo.setEditable(true);
    combo.setInsertPolicy(QComboBox::NoInsert);
    combo.setCompleter(nullptr);
    // The line edit exists from setEditable on. Clicks on the text land on it and not on the box,
    // so the control's filter must watch it as well.
    combo.lineEdit()->installEventFilter(&widgets());
    set_text(text);
    widgets().relay(combo, &QComboBox::editTextChanged, Event::change);
}

int EditableComboBox::index() const {
    // Items may have equal texts, so the one picked from the list goes first.
    const QComboBox& combo = combo_of(*this);
    const int picked = combo.currentIndex();
    // Typing can leave the picked index behind, so it counts only while its text is still shown.
    // With two items "A", picking the second gives 1, where find would give 0.
    return picked >= 0 && combo.itemText(picked) == combo.currentText() ? picked : find(text());
}

void EditableComboBox::set_index(int index) {
    QComboBox& combo = combo_of(*this);
    combo.setCurrentIndex(index);
    // Setting the index that is already current would leave a typed text standing. For -1 the item
    // text is empty, which clears the box.
    combo.setEditText(combo.itemText(index));
}

std::string EditableComboBox::text() const { return from_qt(combo_of(*this).currentText()); }

void EditableComboBox::set_text(std::string_view text) {
    if (text == this->text()) return;
    widgets().change_at_once([&] {
        // The index goes first because setting it overwrites the text. The text is then written as
        // given, so "no" stays "no" beside an item "No".
        combo_of(*this).setCurrentIndex(find(text));
        combo_of(*this).setEditText(to_qt(text));
    });
}

Handler EditableComboBox::memento() {
    // The text is restored last: it may match no item, and then the index alone could not bring it
    // back.
    return [this, restore_items = Choice::memento(), was = text()] {
        restore_items();
        set_text(was);
    };
}

YesNoCombo::YesNoCombo(std::string_view name, std::string_view caption, std::string_view text, FirstItem first)
    : EditableComboBox(name, caption, first == FirstItem::yes ? Texts{"Yes", "No"} : Texts{"No", "Yes"}, text) {}

bool YesNoCombo::yes() const { return parse_yes_no(text()).value_or(false); }

bool YesNoCombo::settle(AnswerShown shown) {
    const bool answer = StrToBoolChecked(text()).value_or(false);
    if (shown == AnswerShown::as_item) {
        // select ignores case and shows the item in the list's own spelling, while set_text below
        // keeps the spelling it is given.
        select(BoolToYesNo(answer));
    } else {
        set_text(BoolToYesNo(answer));
    }
    return answer;
}

}  // namespace kovalt::ui
