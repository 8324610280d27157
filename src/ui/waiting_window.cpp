#include "ui/waiting_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <utility>

#include "ui/widgets.h"

namespace kovalt::ui {

TWaitingForm::TWaitingForm()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      focused_before_(QApplication::focusWidget()) {
    setObjectName("TWaitingForm");
    setWindowTitle("Please wait ..........");
    setWindowModality(Qt::ApplicationModal);
    set_minimum_columns(*Box.widgets().field, 50);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Box.widgets().field);
    page->addWidget(Gauge1.widgets().field);
    page->addWidget(StopBtn.widgets().field, 0, Qt::AlignHCenter);
    StopBtn.on_click([this] { stop_pressed_ = true; });
}

TWaitingForm::~TWaitingForm() {
    hide();
    if (focused_before_ && focused_before_->isVisible()) {
        // At once, not when the windowing system gets round to it, so that the next key goes there.
        QApplication::setActiveWindow(focused_before_->window());
        focused_before_->setFocus();
    }
}

void TWaitingForm::display(const WaitingState& state) {
    Box.set_caption(state.message);
    Gauge1.set_visible(state.has_gauge);
    show();
}

void TWaitingForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) stop_pressed_ = true;
    QDialog::keyPressEvent(event);
}

bool TWaitingForm::take_stop_request() { return std::exchange(stop_pressed_, false); }

}  // namespace kovalt::ui
