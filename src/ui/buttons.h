#pragma once

#include "ui/control.h"

namespace kovalt::ui {

class Button final : public Control {
public:
    Button(std::string_view name, std::string_view caption);
};

enum class CheckState { off, on, grey };

class CheckBox final : public Control {
public:
    CheckBox(std::string_view name, std::string_view caption, bool checked = false);
    /// A box with three states.
    CheckBox(std::string_view name, std::string_view caption, CheckState state);

    /// Grey is not checked.
    bool checked() const { return state() == CheckState::on; }
    void set_checked(bool checked) { set_state(checked ? CheckState::on : CheckState::off); }
    CheckState state() const;
    void set_state(CheckState state);
    /// The echo caption and YES or NO.
    void echo(Log& log) const override;

    Handler memento() override;
};

/// A radio button on its own. Those of one group box exclude each other.
class RadioButton final : public Control {
public:
    RadioButton(std::string_view name, std::string_view caption, bool checked = false);

    bool checked() const;
    void set_checked(bool checked);
    /// The echo caption and YES or NO.
    void echo(Log& log) const override;

    Handler memento() override;
};

}  // namespace kovalt::ui
