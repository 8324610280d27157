#pragma once

#include <memory>
#include <vector>

#include "ui/layout.h"

class QBoxLayout;
class QGridLayout;
class QWidget;

namespace kovalt::ui {

/// Turns a form's items into Qt layouts. Widgets are placed in reading order, which makes that the tab order.
class Arranger {
public:
    /// Adds an item as further rows of a grid whose first column holds the labels.
    void add_rows(QGridLayout& grid, const Item& item);
    /// Sends the height that no row wants to the bottom of a finished grid.
    static void pack(QGridLayout& grid);

    void add_to_line(QBoxLayout& line, const Item& item);

    /// Every control placed so far, each followed by its buttons.
    const std::vector<Control*>& controls() const { return controls_; }

private:
    void add_field(QBoxLayout& line, Control& control);
    void add_block(QBoxLayout& line, Control& control);
    void add_group(QBoxLayout& line, const Item& group);
    void add_tabs(QBoxLayout& line, const Item& tabs);
    void fill(QGridLayout& grid, const std::vector<Item>& items);

    /// The item's own control, else a nameless one of this kind.
    template <class Kind, class... Caption>
    Control& control_for(const Item& item, const Caption&... caption);

    std::vector<Control*> controls_;
    std::vector<std::unique_ptr<Control>> nameless_;
};

}  // namespace kovalt::ui
