#include "ui/form_window.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

/// A widget that the user types into or chooses with, as opposed to a button that acts.
bool is_field(const QWidget& widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    return (widget.focusPolicy() & Qt::TabFocus) != 0 && (button == nullptr || button->isCheckable());
}

/// The widget of a control that takes the cursor: the field itself, or the first one inside it, as in a frame of
/// radio buttons. Null if there is none that is shown and enabled.
QWidget* focus_target(const Control& control, const QWidget& window) {
    QWidget* field = control.widgets().field;
    if (field == nullptr || !field->isEnabled() || !field->isVisibleTo(&window)) return nullptr;
    if (is_field(*field)) return field;
    for (QWidget* inside : field->findChildren<QWidget*>()) {
        if (is_field(*inside) && inside->isEnabled() && inside->isVisibleTo(&window)) return inside;
    }
    return nullptr;
}

void select_text(QWidget& widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) edit->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&widget)) spin->selectAll();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget)) memo->selectAll();
}

}  // namespace

FormWindow::FormWindow() : body_(new QGridLayout), button_line_(new QHBoxLayout) {
    auto* page = new QVBoxLayout(this);
    page->addLayout(body_, 1);
    page->addSpacing(6);
    page->addLayout(button_line_);
}

void FormWindow::place(const Item& item) { arranger_.add_rows(*body_, item); }

void FormWindow::finish(Control& ok, Control& cancel, Control& help) {
    if (button_line_->count() > 0) return;
    Arranger::pack(*body_);
    for (Control* button : buttons_) arranger_.add_to_line(*button_line_, *button);
    button_line_->addStretch();
    arranger_.add_to_line(*button_line_, row(ok, cancel, help));
    field<QPushButton>(ok).setDefault(true);
}

void FormWindow::focus_first_field(const Control* control) {
    QWidget* target = control != nullptr ? focus_target(*control, *this) : nullptr;
    for (auto next = controls().begin(); target == nullptr && next != controls().end(); ++next) {
        target = focus_target(**next, *this);
    }
    if (target == nullptr) return;
    target->setFocus(Qt::TabFocusReason);
    select_text(*target);
}

void FormWindow::reject() {
    if (!running) {
        QDialog::reject();
    } else if (while_running_rejected) {
        while_running_rejected();
    }
}

}  // namespace kovalt::ui
