#pragma once

#include "ui/control.h"

// Controls that take no input. Most captions, notes, groups and tabs need no member: see ui/layout.h.

namespace kovalt::ui {

/// A text that the form changes with set_caption. A long one wraps.
class Label final : public Control {
public:
    Label(std::string_view name, std::string_view caption);
};

/// Follows checkpoint(done, total) by itself while its form runs, and is empty again afterwards.
class ProgressBar final : public Control {
public:
    explicit ProgressBar(std::string_view name = "ProgressBar1");
    ~ProgressBar() override;

    /// Moves every bar on the screen.
    static void show_fraction(double fraction);
};

/// A group that the form enables, hides or renames. Place it with group(box, items...).
class GroupBox final : public Control {
public:
    GroupBox(std::string_view name, std::string_view caption);
};

/// Tabs whose page the form reads or sets. Place them with tabs(pages, tab(...), ...).
class Tabs final : public Control {
public:
    explicit Tabs(std::string_view name);

    int index() const;
    void set_index(int index);
};

}  // namespace kovalt::ui
