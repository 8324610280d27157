#include "shell/application.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "algebra/commands.h"
#include "base/startup.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/scratch_names.h"
#include "report/log_files.h"
#include "shell/about_texts.h"
#include "shell/command_line.h"
#include "shell/folder_panel.h"
#include "shell/main_form.h"
#include "transform/display/commands.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"

namespace kovalt {
namespace {

Application* running = nullptr;

const ArgumentHandlers argument_handlers{
    .display_dataset = RunDisplayDataset,
    .run_command_file = RunCommandFile,
};

WindowGeometry geometry_of(const QWidget& window) { return {window.x(), window.y(), window.width(), window.height()}; }

/// The usable part of the window's screen, and the frame around it as far as the window manager has drawn one.
ScreenSize screen_size_of(const QWidget& window, const QMargins& frame = {}) {
    const QRect area = window.screen()->availableGeometry();
    return {area.width(),
            area.height(),
            area.left(),
            area.top(),
            frame.left() + frame.right(),
            frame.top() + frame.bottom()};
}

/// The frame is known only once the window manager has drawn it, after the window is shown: then the window's place
/// is fitted to the screen again, with its frame counted.
class FitOnceFramed final : public QObject {
public:
    explicit FitOnceFramed(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Paint) return false;
        const QRect frame = window_.frameGeometry(), inside = window_.geometry();
        if (frame.isEmpty() || frame == inside) return false;
        window_.removeEventFilter(this);
        const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                               frame.bottom() - inside.bottom());
        // Not in the middle of this event.
        QTimer::singleShot(0, &window_, [&window = window_, margins] {
            const WindowGeometry fitted = fit_on_screen(geometry_of(window), screen_size_of(window, margins));
            if (fitted == geometry_of(window)) return;
            window.resize(fitted.Width, fitted.Height);
            window.move(fitted.Left, fitted.Top);
        });
        deleteLater();
        return false;
    }

    QWidget& window_;
};

}  // namespace

Application& application() { return *running; }

Application::Application() : start_folder_(current_folder()), main_form_(std::make_unique<TMainForm>()) {
    running = this;
    settings = {};
    log_counter = 0;
    QApplication::setApplicationName(ui::to_qt(about::title()));
    main_form_->on_close = [this] { FormClose(); };
    try {
        onstartuponly();
    } catch (const RefusedWrite& refused) {
        // Words of their own, as for settings that would go through another user's link.
        main_form_->log("Some issues encountered while starting up.", 1);
        main_form_->log(refused.what(), 1);
    } catch (const std::exception&) {
        main_form_->log("Some issues encountered while starting up.", 1);
    }
    main_form_->refresh();
    main_form_->show();
    new FitOnceFramed(*main_form_);
}

Application::~Application() {
    ui::forget_all();
    // Its logs, temporaries and scratch datasets, wherever it made them; another program's stay.
    end_scratch_names();
    log_counter = 0;
    running = nullptr;
}

void Application::onstartuponly() {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    main_form_->move(screen.center() - main_form_->rect().center());
    set_builtin_paths();
    const ScreenSize screen_size = screen_size_of(*main_form_);
    const WindowGeometry place = store_.load(geometry_of(*main_form_), screen_size);
    // The window keeps the least size that shows its controls, which may no longer fit where it was placed.
    const QSize least = main_form_->minimumSizeHint();
    const WindowGeometry shown = fit_on_screen(
        {place.Left, place.Top, std::max(place.Width, least.width()), std::max(place.Height, least.height())},
        screen_size);
    main_form_->resize(shown.Width, shown.Height);
    main_form_->move(shown.Left, shown.Top);
    main_form_->folder_panel().load();
    main_form_->setWindowTitle(ui::to_qt(MainCaption()));
}

void Application::FormClose() {
    ui::guarded([this] { store_.SaveIniSettings(geometry_of(*main_form_)); });
    if (serving_) QApplication::exit();
}

void Application::handleparameters(const std::vector<std::string>& arguments) {
    try {
        handle_arguments(arguments, start_folder_, argument_handlers);
    } catch (const std::exception& cause) {
        main_form_->log("Problem handling command line parameters.");
        main_form_->log(cause.what());
    }
}

RunOutcome Application::run(std::string_view handler) {
    const Command* command = find_command(handler);
    if (command == nullptr) return RunOutcome::unknown;
    if (command->action == nullptr) return RunOutcome::unavailable;
    main_form_->run(*command);
    return RunOutcome::ran;
}

void Application::RunChangeDir(const std::string& folder) { main_form_->folder_panel().RunChangeDir(folder); }

int Application::exec(const std::vector<std::string>& arguments) {
    serving_ = true;
    QTimer::singleShot(0, [&] {
        ui::repaint_windows();
        handleparameters(arguments);
    });
    return QApplication::exec();
}

void Application::close() { main_form_->close(); }

bool Application::is_open() const { return main_form_->isVisible(); }

}  // namespace kovalt
