/*
 * Builds nested Qt layouts from a tree of form items and records the controls in the order it
 * places them. Grids hold one item per row, with labels in the first column; within a row,
 * add_to_line dispatches on the item's kind and calls itself, or fills a further grid, for what is
 * nested. Each layout is attached to its parent before it is filled, so that widgets get their
 * parent as they are added, and add_field relies on this to tell whether a label has been placed.
 */
#include "ui/arranger.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <algorithm>

#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

using Kind = Item::Kind;

bool has_shape(const Item& item, Shape shape) {
    // The kind is tested first because other kinds may come without a control.
    return item.kind == Kind::control && item.control->widgets().shape == shape;
}

bool wants_height(const Item& item) {
    // Looks through all levels, so a group wants height if a block lies anywhere inside it.
    return has_shape(item, Shape::block) || std::ranges::any_of(item.items, wants_height);
}

bool keeps_its_size(const Item& item) {
    return has_shape(item, Shape::button) ||
           (item.kind == Kind::row && std::ranges::all_of(item.items, keeps_its_size));
}

/// The one-line control with which the item starts, if it does.
const Item* leading_line(const Item& item) {
    // Follows first items downwards: a row of a line and a button yields the line, while a row
    // that starts with a button yields null.
    if (item.kind == Kind::row && !item.items.empty()) return leading_line(item.items.front());
    return has_shape(item, Shape::line) ? &item : nullptr;
}

QLabel* label_of(const Control& control) {
    QLabel* label = control.widgets().label;
    return label && !label->text().isEmpty() ? label : nullptr;
}

template <class Layout>
Layout& nest(QBoxLayout& outer, int stretch) {
    auto* inner = new Layout;
    // The outer layout takes ownership, so the reference stays valid as long as that layout does.
    outer.addLayout(inner, stretch);
    return *inner;
}

}  // namespace

template <class Kind, class... Caption>
Control& Arranger::control_for(const Item& item, const Caption&... caption) {
    // Here Kind is a control class and hides the alias for Item::Kind. Created controls are owned
    // by nameless_, so pointers to them in controls_ are good only while the arranger lives.
    return item.control ? *item.control : *nameless_.emplace_back(std::make_unique<Kind>("", caption...));
}

void Arranger::add_rows(QGridLayout& grid, const Item& item) {
    if (item.kind == Kind::column) {
        // A column gets no grid of its own here: its parts become rows of this one, so their
        // labels line up with the others.
        for (const Item& part : item.items) add_rows(grid, part);
        return;
    }
    const int row = grid.rowCount();
    const Item* leader = leading_line(item);
    QLabel* label = leader ? label_of(*leader->control) : nullptr;
    auto* line = new QHBoxLayout;
    if (label) {
        // The label gets its parent here, before add_to_line reaches its control. That is what
        // stops add_field from placing it a second time.
        grid.addWidget(label, row, 0);
        grid.addLayout(line, row, 1);
    } else {
        grid.addLayout(line, row, 0, 1, 2);
    }
    grid.setColumnStretch(1, 1);
    grid.setRowStretch(row, wants_height(item) ? 1 : 0);
    add_to_line(*line, item);
    // Takes up the spare width, so that buttons stay together at the left.
    if (keeps_its_size(item)) line->addStretch();
}

void Arranger::pack(QGridLayout& grid) {
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (grid.rowStretch(row) > 0) return;
    }
    // Indices start at 0, so this is a new, empty row below the last. Rows added afterwards would
    // land beneath the gap.
    grid.setRowStretch(grid.rowCount(), 1);
}

void Arranger::fill(QGridLayout& grid, const std::vector<Item>& items) {
    for (const Item& item : items) add_rows(grid, item);
    pack(grid);
}

void Arranger::add_to_line(QBoxLayout& line, const Item& item) {
    switch (item.kind) {
        case Kind::control:
            return has_shape(item, Shape::block) ? add_block(line, *item.control) : add_field(line, *item.control);
        case Kind::note: return add_field(line, control_for<Label>(item, item.caption));
        case Kind::column: return fill(nest<QGridLayout>(line, 0), item.items);
        case Kind::group: return add_group(line, item);
        case Kind::tabs: return add_tabs(line, item);
        case Kind::row:
            // A row has no layout of its own; its parts join the line they are in.
            for (const Item& part : item.items) add_to_line(line, part);
    }
}

void Arranger::add_field(QBoxLayout& line, Control& control) {
    const Widgets& widgets = control.widgets();
    if (QLabel* label = label_of(control); label && !label->parentWidget()) line.addWidget(label);
    // Only one-line fields widen with the form.
    line.addWidget(widgets.field, widgets.shape == Shape::line ? 1 : 0);
    controls_.push_back(&control);
    for (Control* button : widgets.companions) add_field(line, *button);
}

void Arranger::add_block(QBoxLayout& line, Control& control) {
    auto& stack = nest<QVBoxLayout>(line, 1);
    if (QLabel* label = label_of(control)) stack.addWidget(label);
    auto& body = nest<QHBoxLayout>(stack, 1);
    body.addWidget(control.widgets().field, 1);
    controls_.push_back(&control);
    // Returning here avoids an empty column beside the field.
    if (control.widgets().companions.empty()) return;
    auto& buttons = nest<QVBoxLayout>(body, 0);
    for (Control* button : control.widgets().companions) add_field(buttons, *button);
    // Holds the buttons at the top, level with the start of the field.
    buttons.addStretch();
}

void Arranger::add_group(QBoxLayout& line, const Item& group) {
    Control& box = control_for<GroupBox>(group, group.caption);
    add_field(line, box);
    // A layout constructed with a widget installs itself on it, so the box owns the grid.
    fill(*new QGridLayout(box.widgets().field), group.items);
}

void Arranger::add_tabs(QBoxLayout& line, const Item& tabs) {
    Control& control = control_for<Tabs>(tabs);
    add_field(line, control);
    for (const Item& tab : tabs.items) {
        auto* page = new QWidget;
        field<QTabWidget>(control).addTab(page, to_qt(tab.caption));
        fill(*new QGridLayout(page), tab.items);
    }
}

}  // namespace kovalt::ui
