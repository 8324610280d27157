#pragma once

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace kovalt::bench {

/// Ends the process, without tidying up, as soon as the window is on the screen.
[[noreturn]] inline void exit_when_painted(const QWidget& window) {
    while (!window.windowHandle()->isExposed()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    std::_Exit(0);
}

}  // namespace kovalt::bench
