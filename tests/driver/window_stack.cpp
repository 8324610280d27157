/*
 * Filters the application's events to keep modeless windows in the order they last came to the
 * front, so that top() can search from the back for a visible one. Hidden windows stay listed, and
 * deleted ones turn null through QPointer.
 */
#include "driver/window_stack.h"

#include <QApplication>

namespace kovalt::test {
namespace {

bool is_modeless_window(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && !widget.isModal() &&
           widget.objectName() != "TProgressDlg";
}

}  // namespace

WindowStack::WindowStack(std::function<void(const QWidget&)> on_open) : on_open_(std::move(on_open)) {
    qApp->installEventFilter(this);
}

QWidget* WindowStack::top() const {
    const auto open = std::find_if(windows_.rbegin(), windows_.rend(),
                                   [](const QWidget* window) { return window && window->isVisible(); });
    return open == windows_.rend() ? nullptr : open->data();
}

bool WindowStack::eventFilter(QObject* watched, QEvent* event) {
    const bool opens = event->type() == QEvent::Show && !event->spontaneous();
    if (!opens && event->type() != QEvent::ZOrderChange) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !is_modeless_window(*window)) return false;
    // Moves the window to the back. A change of order alone never adds one, so windows opened
    // before the filter stay out until shown again.
    if (std::erase(windows_, window) > 0 || opens) windows_.emplace_back(window);
    if (opens) on_open_(*window);
    return false;
}

}  // namespace kovalt::test
