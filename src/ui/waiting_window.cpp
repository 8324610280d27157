#include "ui/waiting_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

TypingAhead* typing_ahead = nullptr;

}  // namespace

TypingAhead::TypingAhead(std::function<void(const QKeyEvent&)> take)
    : take_(std::move(take)), outer_(std::exchange(typing_ahead, this)) {}

TypingAhead::~TypingAhead() { typing_ahead = outer_; }

TypingAhead* TypingAhead::current() { return typing_ahead; }

TWaitingForm::TWaitingForm() : QDialog(nullptr, waiting_window_flags), focused_before_(QApplication::focusWidget()) {
    setObjectName("TWaitingForm");
    setWindowTitle("Please wait ..........");
    if (TypingAhead::current() != nullptr) {
        // A window that blocks the others by being modal would have the keys typed into the window below dropped,
        // and the window manager may keep the focus there. So the window below keeps the focus, and only the keys
        // and clicks that would reach another window are held back here.
        setAttribute(Qt::WA_ShowWithoutActivating);
        QApplication::instance()->installEventFilter(this);
    } else {
        setWindowModality(Qt::ApplicationModal);
    }
    set_minimum_columns(*Box.widgets().field, 50);
    // A long message, such as one that names a file, takes lines in place of running past the window's edge.
    field<QLabel>(Box).setWordWrap(true);
    auto* page = new QVBoxLayout(this);
    // As large as its words and no larger: a window that cannot be resized has no maximise button either.
    page->setSizeConstraint(QLayout::SetFixedSize);
    page->addWidget(Box.widgets().field);
    page->addWidget(Gauge1.widgets().field);
    page->addWidget(StopBtn.widgets().field, 0, Qt::AlignHCenter);
    auto& stop = field<QPushButton>(StopBtn);
    stop.setFocusPolicy(Qt::NoFocus);
    stop.setAutoDefault(false);
    StopBtn.on_click([this] { stop_pressed_ = true; });
}

TWaitingForm::~TWaitingForm() {
    QApplication::instance()->removeEventFilter(this);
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

bool TWaitingForm::eventFilter(QObject* target, QEvent* event) {
    // A box that a line opens is answered as any box is.
    if (QApplication::activeModalWidget() != nullptr) return false;
    const auto inside = [&] {
        auto* widget = qobject_cast<QWidget*>(target);
        return widget != nullptr && widget->window() == this;
    };
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Wanted by the focused control, the key is no shortcut of any window's.
            event->accept();
            return true;
        case QEvent::KeyPress:
            if (!event->spontaneous()) return false;
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::KeyRelease: return event->spontaneous();
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close: return event->spontaneous() && !inside();
        default: return false;
    }
}

void TWaitingForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        stop_pressed_ = true;
    } else if (const TypingAhead* typing = TypingAhead::current()) {
        typing->take(*event);
    }
}

bool TWaitingForm::take_stop_request() { return std::exchange(stop_pressed_, false); }

}  // namespace kovalt::ui
