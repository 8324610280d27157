/*
 * Implements push buttons, check boxes and radio buttons as controls around their Qt widgets. Each
 * constructor relays the widget's signals as click or change events, and check boxes and radio
 * buttons set their initial state before that, so the setting itself raises no event.
 */
#include "ui/buttons.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "report/log.h"
#include "ui/widgets.h"

namespace kovalt::ui {

Button::Button(std::string_view name, std::string_view caption)
    : Control(make_widgets<QPushButton>(name, caption, Shape::button)) {
    auto& button = field<QPushButton>(*this);
    // In a QDialog an auto-default button would be pressed by Enter once it has the focus.
    button.setAutoDefault(false);
    widgets().relay(button, &QPushButton::clicked, Event::click);
}

CheckBox::CheckBox(std::string_view name, std::string_view caption, bool checked)
    : Control(make_widgets<QCheckBox>(name, caption, Shape::captioned)) {
    set_checked(checked);
    // stateChanged also reports changes made by the program, while clicked comes from the user's
    // action and not from setting the state.
    widgets().relay(field<QCheckBox>(*this), &QCheckBox::stateChanged, Event::change);
    widgets().relay(field<QCheckBox>(*this), &QCheckBox::clicked, Event::click);
}

CheckBox::CheckBox(std::string_view name, std::string_view caption, CheckState state) : CheckBox(name, caption) {
    // Lets the user click through to grey as well as on and off.
    field<QCheckBox>(*this).setTristate();
    set_state(state);
}

CheckState CheckBox::state() const {
    switch (field<QCheckBox>(*this).checkState()) {
        case Qt::Checked: return CheckState::on;
        case Qt::PartiallyChecked: return CheckState::grey;
        default: return CheckState::off;
    }
}

void CheckBox::set_state(CheckState state) {
    // This is right only for on and grey; the next line puts off before it.
    const auto ticked = state == CheckState::on ? Qt::Checked : Qt::PartiallyChecked;
    field<QCheckBox>(*this).setCheckState(state == CheckState::off ? Qt::Unchecked : ticked);
}

void CheckBox::echo(Log& log) const { log.putstr(echo_caption(), checked()); }

Handler CheckBox::memento() {
    // The state is read now and put back when the handler is called. The handler holds a pointer
    // to this control and must not outlive it.
    return [this, was = state()] { set_state(was); };
}

RadioButton::RadioButton(std::string_view name, std::string_view caption, bool checked)
    : Control(make_widgets<QRadioButton>(name, caption, Shape::captioned)) {
    set_checked(checked);
    widgets().relay(field<QRadioButton>(*this), &QRadioButton::toggled, Event::change);
    widgets().relay(field<QRadioButton>(*this), &QRadioButton::clicked, Event::click);
}

bool RadioButton::checked() const { return field<QRadioButton>(*this).isChecked(); }

void RadioButton::set_checked(bool checked) {
    auto& button = field<QRadioButton>(*this);
    button.setAutoExclusive(checked);  // an exclusive button refuses to be cleared
    button.setChecked(checked);
    // Restored in either case, since without it checking this button would no longer clear its
    // neighbours.
    button.setAutoExclusive(true);
}

void RadioButton::echo(Log& log) const { log.putstr(echo_caption(), checked()); }

Handler RadioButton::memento() {
    // Handlers for the buttons of one group can run in any order: setting the one that was checked
    // clears the others, and clearing an unchecked one changes nothing.
    return [this, was = checked()] { set_checked(was); };
}

}  // namespace kovalt::ui
