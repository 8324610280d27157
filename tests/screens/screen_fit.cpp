// Opens every window that the menus open, in the real suite on a real screen, and checks that each lies, with the
// frame that the window manager gives it, inside the usable area of its screen. scripts/smoke runs it on a virtual
// screen under a window manager, at several sizes and scales.
//
//   screen_fit [--shots FOLDER]     FOLDER: a picture of the screen for each window checked
//
// Nothing is run: each form is closed unanswered, as is each box that a command shows in place of one. A few
// commands are run on the dataset "pair" of the current folder, for the viewers that only a result opens.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "driver/control_search.h"
#include "shell/application.h"
#include "shell/command_table.h"
#include "shell/commands.h"
#include "shell/main_form.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/qt_text.h"

using namespace kovalt;

namespace {

/// Commands may change the current folder.
const QString start_folder = QDir::currentPath();

std::string rect_text(const QRect& r) { return fmt::format("{}x{}{:+}{:+}", r.width(), r.height(), r.x(), r.y()); }

/// What a form of a run is given before OK is pressed: its control names and their texts.
struct Run {
    const char* handler;
    std::vector<std::pair<const char*, const char*>> fields;
};

const std::vector<Run> runs = {
    {"Hierarchical1Click", {{"InputFn", "pair"}}},  // the log viewer and the cluster diagram
    {"Metric2Click", {{"InputFn", "pair"}}},        // the log viewer and the scatter plot viewer
};

/// Waits for each new top-level window to be framed and placed, checks it, and closes it.
class Inspector {
public:
    explicit Inspector(QString shots) : shots_(std::move(shots)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    /// Where the windows now shown come from, for the report.
    std::string source = "start";
    /// The form that the next look fills in and accepts, in place of closing it.
    const Run* run = nullptr;
    int checked = 0;
    int outside = 0;
    /// The main window is checked but never closed.
    QPointer<QWidget> main_window;

    /// Whether windows are still waiting to be checked or closed.
    bool busy() const {
        for (const QWidget* window : shown()) {
            if (window != main_window || !checked_main_) return true;
        }
        return false;
    }

private:
    struct Watch {
        QElapsedTimer since;
        QRect frame;
        int steady = 0;
    };

    static std::vector<QWidget*> shown() {
        std::vector<QWidget*> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip ||
                window->windowType() == Qt::Desktop)
                continue;
            windows.push_back(window);
        }
        return windows;
    }

    void look() {
        if (looking_) return;
        looking_ = true;
        for (QWidget* window : shown()) {
            if (window == main_window && checked_main_) continue;
            // While a run that the inspector started places its windows, only the boxes that it asks in are seen to.
            if (running_ != nullptr && (window == running_ || window != QApplication::activeModalWidget())) continue;
            Watch& watch = watches_[window];
            if (!watch.since.isValid()) watch.since.start();
            const QRect frame = frame_of(*window);
            const bool framed = !margins_of(*window).isNull();
            watch.steady = frame == watch.frame ? watch.steady + 1 : 0;
            watch.frame = frame;
            // Settled once framed and still for a while; a window left unframed is taken as it is. One outside is
            // given longer, for a window manager that is slow to carry out a move.
            const int still = inside(*window) ? 5 : 50;
            if (!(framed && watch.steady >= still) && watch.since.elapsed() < 3000) continue;
            check(*window);
            watches_.erase(window);
            if (window == main_window) {
                checked_main_ = true;
            } else {
                dismiss(*window);
            }
            break;  // Closing may have opened or closed others.
        }
        looking_ = false;
    }

    /// The frame as the window manager tells it, and not as the widget holds it, which Qt may leave stale for a window
    /// placed while it was being framed. A window that is not yet framed is taken to have the main window's frame.
    static QMargins margins_of(const QWidget& window) {
        const QWindow* handle = window.windowHandle();
        return handle != nullptr ? handle->frameMargins() : QMargins();
    }

    QRect frame_of(const QWidget& window) const {
        QMargins margins = margins_of(window);
        if (margins.isNull() && main_window != nullptr) margins = margins_of(*main_window);
        return window.geometry().marginsAdded(margins);
    }

    bool inside(const QWidget& window) const { return window.screen()->availableGeometry().contains(frame_of(window)); }

    void check(QWidget& window) {
        ++checked;
        const QRect frame = frame_of(window);
        const QRect area = window.screen()->availableGeometry();
        const std::string title = ui::from_qt(window.windowTitle());
        if (!shots_.isEmpty()) {
            // Time for the window manager to draw the frame.
            QElapsedTimer drawing;
            drawing.start();
            while (drawing.elapsed() < 300) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
            window.screen()->grabWindow(0).save(shots_ + QString("/%1.png").arg(checked, 4, 10, QChar('0')));
            fmt::print("screen_fit: {:04} {}: \"{}\"\n", checked, source, title);
            std::fflush(stdout);
        }
        if (inside(window)) return;
        ++outside;
        fmt::print("screen_fit: {}: \"{}\" has its frame at {}, outside the usable area {} (inside {})\n", source,
                   title, rect_text(frame), rect_text(area), rect_text(window.geometry()));
        std::fflush(stdout);
    }

    void dismiss(QWidget& window) {
        if (run != nullptr && qobject_cast<QDialog*>(&window) != nullptr &&
            QApplication::activeModalWidget() == &window) {
            const Run* filling = std::exchange(run, nullptr);
            // Later, since the run may open boxes of its own.
            QTimer::singleShot(0, &window, [this, filling, &window] {
                ui::guarded([&] {
                    for (const auto& [name, text] : filling->fields) {
                        if (auto* edit = qobject_cast<QLineEdit*>(test::find_control(window, name))) {
                            edit->setText(QDir(start_folder).absoluteFilePath(text));
                            edit->editingFinished();
                        }
                    }
                    if (QAbstractButton* ok = test::find_accepting_button(window)) {
                        running_ = &window;
                        ok->click();
                    }
                });
                running_ = nullptr;
            });
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(&window)) {
            dialog->reject();
        } else {
            window.close();
        }
    }

    QString shots_;
    QTimer timer_;
    std::map<QWidget*, Watch> watches_;
    bool checked_main_ = false;
    bool looking_ = false;
    QWidget* running_ = nullptr;
};

/// Lets events happen until the inspector has seen to every window, for 20 seconds at most.
void settle(Inspector& inspector) {
    QElapsedTimer since;
    since.start();
    while ((inspector.busy() || since.elapsed() < 30) && since.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const QApplication qt(argc, argv);
    QString shots;
    if (argc == 3 && std::string(argv[1]) == "--shots") shots = argv[2];
    Inspector inspector(shots);
    ui::Desktop desktop;
    Application application;
    inspector.main_window = &application.main_form();
    settle(inspector);

    for (const ListedCommand& row : all_commands()) {
        // Exit would end the suite; the rest only open their windows.
        if (!row.command->action || row.command->action == CloseMainWindow || row.path.find(" > ") == std::string::npos)
            continue;
        inspector.source = row.path;
        ui::guarded([&] { application.run(row.command->handler); });
        settle(inspector);
    }
    for (const Run& run : runs) {
        inspector.source = std::string(run.handler) + " on pair";
        inspector.run = &run;
        ui::guarded([&] { application.run(run.handler); });
        settle(inspector);
    }
    fmt::print("screen_fit: {} windows checked, {} outside the usable area\n", inspector.checked, inspector.outside);
    application.close();
    return inspector.outside == 0 ? 0 : 1;
}
