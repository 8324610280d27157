#include <QApplication>
#include <QMainWindow>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "shell/application.h"
#include "ui/desktop.h"

namespace kovalt::bench {
namespace {

/// From starting Qt to a painted window. Each run has a process of its own, so none finds the fonts loaded.
template <class Program>
double seconds_to_show() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto start_in_child = [] {
        if (fork() == 0) {
            int argc = 1;
            char name[] = "kovalt";
            char* argv[] = {name, nullptr};
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            const QApplication qt(argc, argv);
            const Program program;
            QApplication::processEvents();
            _exit(0);
        }
        int status = 0;
        wait(&status);
        if (status != 0) throw std::runtime_error("the window did not come up");
    };
    return seconds(start_in_child, 20);
}

struct Suite {
    ui::Desktop desktop;
    Application application;
};

struct EmptyWindow : QMainWindow {
    EmptyWindow() {
        resize(730, 460);
        show();
    }
};

const Job startup("Main window up", "an empty Qt window", 2, [] {
    return Measurement{seconds_to_show<Suite>(), seconds_to_show<EmptyWindow>()};
});

}  // namespace
}  // namespace kovalt::bench
