#include "ui/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <utility>

#include "base/settings.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/processor.h"
#include "platform/programs.h"
#include "platform/progress.h"
#include "ui/guarded.h"
#include "ui/log_viewer.h"
#include "ui/progress_dialog.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"
#include "ui/waiting_window.h"
#include "ui/window_places.h"

namespace kovalt::ui {
namespace {

struct OpenWindows {
    ~OpenWindows() {
        for (const QPointer<QWidget>& window : windows) delete window.data();
    }

    std::vector<QPointer<QWidget>> windows;
};

std::pair<QMessageBox::Icon, QString> look_of(MessageKind kind) {
    switch (kind) {
        case MessageKind::information: return {QMessageBox::Information, "Information"};
        case MessageKind::warning: return {QMessageBox::Warning, "Warning"};
        case MessageKind::error: return {QMessageBox::Critical, "Error"};
        case MessageKind::confirmation: return {QMessageBox::Question, "Confirm"};
        default: return {QMessageBox::NoIcon, "Kovalt"};
    }
}

QMessageBox::StandardButtons buttons_for(Buttons buttons) {
    switch (buttons) {
        case Buttons::ok_cancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::yes_no:
        case Buttons::no_yes: return QMessageBox::Yes | QMessageBox::No;
        case Buttons::yes_no_cancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        default: return QMessageBox::Ok;
    }
}

QStringList name_filters(std::string_view filter) {
    QStringList filters;
    for (const FileType& type : file_types(filter)) {
        const QString description = to_qt(type.description).section(u'(', 0, 0).trimmed();
        filters.append(description + " (" + to_qt(type.patterns).join(u' ').replace("*.*", "*") + ")");
    }
    return filters;
}

QFileDialog::FileMode mode_for(Pick what) {
    switch (what) {
        case Pick::file_to_open: return QFileDialog::ExistingFile;
        case Pick::files_to_open: return QFileDialog::ExistingFiles;
        case Pick::folder: return QFileDialog::Directory;
        default: return QFileDialog::AnyFile;
    }
}

constexpr QChar break_point(0x200B);  // a zero-width space

/// Qt's box wraps its text at blanks to the screen's width, but lets a longer word, such as a long file name, run past
/// its edge. Such a word is given places, unseen, where it may break.
QString breakable(const QString& text) {
    constexpr int long_word = 40, piece = 10;
    QString made;
    made.reserve(text.size() + text.size() / piece);
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        made.append(text[i]);
        run = text[i].isSpace() ? 0 : run + 1;
        const bool inside_letter = text[i].isHighSurrogate() || (i + 1 < text.size() && text[i + 1].isMark());
        if (run >= long_word && run % piece == 0 && !inside_letter) made.append(break_point);
    }
    return made;
}

/// A box whose long words may break. What is copied from it is its text as given.
class MessageBox final : public QMessageBox {
public:
    MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons)
        : QMessageBox(icon, title, breakable(text), buttons) {
        setTextFormat(Qt::PlainText);
        QClipboard* clipboard = QApplication::clipboard();
        connect(clipboard, &QClipboard::dataChanged, this, [clipboard] {
            if (const QString copied = clipboard->text(); copied.contains(break_point))
                clipboard->setText(QString(copied).remove(break_point));
        });
    }
};

}  // namespace

/// The report shown last, and a viewer that waits for the report of its command until the next form or box opens.
struct Desktop::Reports {
    QPointer<QWidget> last;
    QPointer<QWidget> companion;
    /// In a showing of a form: the first report that the run under way showed, and the one whose window the next
    /// report takes, that of the run before, which asked again.
    QPointer<QWidget> of_run;
    QPointer<QWidget> to_replace;
};

/// The programs started and not yet ended, with what is to be done when they end.
struct Desktop::Awaited {
    struct Program {
        AwaitedProgram program;
        std::function<void(bool)> ended;
    };

    void look_in() {
        // An ending may start another program, so the list is walked by index.
        for (std::size_t i = 0; i < programs.size();) {
            const std::optional<bool> outcome = programs[i].program.succeeded();
            if (!outcome) {
                ++i;
                continue;
            }
            const std::function<void(bool)> ended = std::move(programs[i].ended);
            programs.erase(programs.begin() + static_cast<std::ptrdiff_t>(i));
            guarded([&] { ended(*outcome); });
        }
        if (programs.empty()) timer.stop();
    }

    std::vector<Program> programs;
    QTimer timer;
};

Desktop::Desktop() : reports_(std::make_unique<Reports>()), awaited_(std::make_unique<Awaited>()) {
    awaited_->timer.setInterval(100);
    QObject::connect(&awaited_->timer, &QTimer::timeout, [this] { awaited_->look_in(); });
}

Desktop::~Desktop() {
    CloseWaiting();
    close_progress_dialog();
    set_busy(false);
    forget_all();
}

Answer Desktop::message(MessageKind kind, std::string_view text, Buttons buttons) {
    const auto [icon, title] = look_of(kind);
    MessageBox box(icon, title, to_qt(text), buttons_for(buttons));
    if (buttons == Buttons::no_yes) box.setDefaultButton(QMessageBox::No);
    run_modal(box);
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok: return Answer::ok;
        case QMessageBox::Yes: return Answer::yes;
        case QMessageBox::No: return Answer::no;
        default: return Answer::cancel;
    }
}

Picked Desktop::pick(Pick what, const FilePicker& picker) {
    QFileDialog dialog(nullptr, to_qt(picker.title), to_qt(resolve_path(picker.folder)));
    dialog.setFileMode(mode_for(what));
    dialog.setAcceptMode(what == Pick::file_to_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ShowDirsOnly, what == Pick::folder);
    // With the extension added here, the question before overwriting is asked about the right file.
    const auto add_extension_of_type = [&] {
        const auto type = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
        dialog.setDefaultSuffix(to_qt(extension_to_add(picker, static_cast<int>(type))));
    };
    if (what != Pick::folder) dialog.setNameFilters(name_filters(picker.filter));
    if (what == Pick::file_to_save) {
        add_extension_of_type();
        QObject::connect(&dialog, &QFileDialog::filterSelected, add_extension_of_type);
    }
    dialog.selectFile(to_qt(picker.name));
    // Qt's own widths cut sizes and dates short.
    if (auto* details = dialog.findChild<QTreeView*>()) {
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    const int line = dialog.fontMetrics().height();
    dialog.resize(dialog.sizeHint().expandedTo(QSize(48 * line, 26 * line)));
    if (!show_modal(dialog)) return {};
    const auto type = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    return {from_qt(dialog.selectedFiles()), std::max(static_cast<int>(type), 0)};
}

std::optional<std::string> Desktop::input(std::string_view title, std::string_view prompt, std::string_view text) {
    QInputDialog box;
    box.setWindowTitle(to_qt(title));
    box.setLabelText(to_qt(prompt));
    box.setTextValue(to_qt(text));
    return show_modal(box) ? std::optional(from_qt(box.textValue())) : std::nullopt;
}

void Desktop::run_modal(QDialog& window) {
    const bool was_busy = busy_;
    set_busy(false);
    reports_->companion = nullptr;
    // A message box sizes itself when shown, wrapping its words to the screen's width: fitted before, its text would
    // be unwrapped, wider than the screen, and put in a scroll area that the box then shrinks to.
    if (!qobject_cast<QMessageBox*>(&window)) fit_size_to_screen(window);
    // A parent, lent for this showing, keeps the window centred on and above the one it came from.
    const bool borrows_parent = window.parentWidget() == nullptr;
    if (borrows_parent) window.setParent(front_window(), window.windowFlags());
    window.exec();
    if (borrows_parent) window.setParent(nullptr, window.windowFlags());
    set_busy(was_busy);
    clear_upper_vector_registers();
}

void Desktop::show_waiting(const WaitingState& state) {
    // Longer than a line of the command language mostly takes, short enough that a long one is seen to run.
    constexpr auto moment = std::chrono::milliseconds(300);
    if (!waiting_ && !state.at_once) {
        const auto now = std::chrono::steady_clock::now();
        if (!pending_) pending_since_ = now;
        pending_ = state;
        if (now - pending_since_ < moment) return;
    }
    pending_.reset();
    if (!waiting_) waiting_ = std::make_unique<TWaitingForm>();
    waiting_->display(state);
    clear_upper_vector_registers();
}

void Desktop::bring_up_waiting() {
    if (!pending_) return;
    WaitingState state = *pending_;
    state.at_once = true;
    show_waiting(state);
}

void Desktop::close_waiting() {
    pending_.reset();
    // Keys that reached the window but not yet the program go to the one typing ahead, before the window goes.
    if (waiting_ && TypingAhead::current() != nullptr) QApplication::processEvents();
    waiting_.reset();
    clear_upper_vector_registers();
}

void Desktop::show_progress(double fraction) {
    ProgressBar::show_fraction(fraction);
    clear_upper_vector_registers();
}

void Desktop::show_progress_line(std::string_view line) { add_progress_line(line); }

bool Desktop::poll_stop() {
    waiting_ ? QApplication::processEvents() : repaint_windows();
    clear_upper_vector_registers();
    return waiting_ && waiting_->take_stop_request();
}

void Desktop::repaint() { repaint_windows(); }

void Desktop::set_busy(bool busy) {
    if (busy == std::exchange(busy_, busy)) return;
    busy ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor();
    clear_upper_vector_registers();
}

void Desktop::show_log(const std::string& path) {
    if (launch({settings.TextEditor, {path}})) return;
    const QPointer<QWidget> replaced = std::exchange(reports_->to_replace, nullptr);
    // Placed before it is shown: until the window manager has framed a window, a move places its inside, not its
    // frame.
    reports_->last = &open_log_viewer(path, [this, replaced](QWidget& report) {
        if (replaced != nullptr && replaced->isVisible()) {
            report.setGeometry(replaced->geometry());
        } else if (QWidget* viewer = reports_->companion; viewer != nullptr && viewer->isVisible()) {
            place_side_by_side(report, *viewer);
        }
    });
    if (replaced != nullptr) replaced->close();
    if (reports_->of_run == nullptr) reports_->of_run = reports_->last;
}

void Desktop::begin_showing() { reports_->to_replace = nullptr; }

void Desktop::begin_run() { reports_->of_run = nullptr; }

void Desktop::end_run(bool asks_again) {
    reports_->to_replace = asks_again ? std::exchange(reports_->of_run, nullptr) : nullptr;
}

void Desktop::end_showing() {
    reports_->of_run = nullptr;
    reports_->to_replace = nullptr;
}

void Desktop::show_beside_report(QWidget& viewer) {
    reports_->companion = &viewer;
    if (QWidget* report = reports_->last; report != nullptr && report->isVisible()) {
        place_side_by_side(*report, viewer);
    }
    bring_to_front(viewer);
}

bool Desktop::launch(const Launch& launch) { return start_program(launch); }

bool Desktop::launch_awaited(const Launch& launch, std::function<void(bool succeeded)> ended) {
    std::optional<AwaitedProgram> program = AwaitedProgram::start(launch);
    if (!program) return false;
    awaited_->programs.push_back({std::move(*program), std::move(ended)});
    awaited_->timer.start();
    return true;
}

Desktop& desktop() {
    if (auto* installed = dynamic_cast<Desktop*>(&user())) return *installed;
    throw Error("There is no desktop to show a window on.");
}

bool show_modal(QDialog& window) {
    window.setResult(QDialog::Rejected);
    desktop().run_modal(window);
    return window.result() == QDialog::Accepted;
}

void open_window(std::unique_ptr<QWidget> window, const std::function<void(QWidget&)>& place) {
    auto& windows = remembered<OpenWindows>().windows;
    std::erase(windows, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (place) place(*window);
    bring_to_front(*windows.emplace_back(window.release()));
}

void show_beside_report(QWidget& viewer) { desktop().show_beside_report(viewer); }

void bring_to_front(QWidget& window) {
    window.setAttribute(Qt::WA_QuitOnClose, false);
    place_on_screen(window);
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    // Later, because a form that closes meanwhile hands the focus back to the main window.
    QTimer::singleShot(0, &window, [&window] { window.activateWindow(); });
}

QWidget* front_window() {
    QWidget* modal = QApplication::activeModalWidget();
    // The waiting window may be replaced at any time, so it is nobody's parent.
    if (dynamic_cast<TWaitingForm*>(modal)) return nullptr;
    if (modal) return modal;
    // A form that has just closed still counts as active until the event loop has run.
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

void repaint_windows() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    clear_upper_vector_registers();
}

}  // namespace kovalt::ui
