#include "ui/form_window.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>

#include "ui/widgets.h"

namespace kovalt::ui {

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

void FormWindow::reject() {
    if (!running) QDialog::reject();
}

}  // namespace kovalt::ui
