#pragma once

#include <concepts>

#include "ui/displays.h"

namespace kovalt::ui {

/// A control or an arrangement of items, as the functions below make it and a form's add() takes it.
struct Item {
    enum class Kind { control, note, column, row, group, tabs };

    Item(Control& control) : kind(Kind::control), control(&control) {}
    Item(Kind kind, std::vector<Item> items, std::string_view caption = {}, Control* control = nullptr)
        : kind(kind), items(std::move(items)), caption(caption), control(control) {}

    Kind kind;
    std::vector<Item> items;
    std::string caption;
    /// For a group or tabs, null unless the form has declared one.
    Control* control;
};

template <class T>
concept Placeable = std::convertible_to<T, Item>;

/// One below the other, their labels aligned.
Item column(Placeable auto&&... items) { return {Item::Kind::column, {Item(items)...}}; }

/// Side by side. A label that starts the row is aligned with those above and below.
Item row(Placeable auto&&... items) { return {Item::Kind::row, {Item(items)...}}; }

/// A column in a captioned frame.
Item group(std::string_view caption, Placeable auto&&... items) {
    return {Item::Kind::group, {Item(items)...}, caption};
}
Item group(GroupBox& box, Placeable auto&&... items) { return {Item::Kind::group, {Item(items)...}, {}, &box}; }

/// A column on one page of tabs().
Item tab(std::string_view caption, Placeable auto&&... items) {
    return {Item::Kind::column, {Item(items)...}, caption};
}
Item tabs(std::same_as<Item> auto... pages) { return {Item::Kind::tabs, {pages...}}; }
Item tabs(Tabs& control, std::same_as<Item> auto... pages) { return {Item::Kind::tabs, {pages...}, {}, &control}; }

/// A fixed text. A long one wraps.
inline Item note(std::string_view text) { return {Item::Kind::note, {}, text}; }

}  // namespace kovalt::ui
