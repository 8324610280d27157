#pragma once

#include <utility>

namespace kovalt::ui {

/// A new widget with its object name, by which the driver and the tests find it.
template <class Widget, class... Args>
Widget* named(const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

}  // namespace kovalt::ui
