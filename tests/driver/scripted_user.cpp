#include "driver/scripted_user.h"

#include <QtWidgets>

#include <fmt/format.h>

#include "algebra/commands.h"
#include "algebra/interpreter.h"
#include "base/strings.h"
#include "driver/control_search.h"
#include "driver/control_values.h"
#include "driver/window_stack.h"
#include "platform/encoding.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "shell/application.h"
#include "shell/main_form.h"
#include "ui/guarded.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"
#include "ui/waiting_window.h"

/// Asked by LeakSanitizer: the font library keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace kovalt::test {
namespace {

using ui::from_qt;
using ui::to_qt;

void drop_remarks_on_the_missing_screen(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.startsWith("This plugin does not support") || text.startsWith("QStandardPaths")) return;
    fmt::print(stderr, "{}\n", from_qt(text));
}

/// Once for the process. It is never destroyed: Qt cannot be shut down from a static destructor.
void start_qt() {
    static int argc = 1;
    static char name[] = "kovalt";
    static char* argv[] = {name, nullptr};
    if (qApp) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(drop_remarks_on_the_missing_screen);
    new QApplication(argc, argv);
}

std::optional<std::string> take_first(std::deque<std::string>& queue) {
    if (queue.empty()) return std::nullopt;
    std::string first = std::move(queue.front());
    queue.pop_front();
    return first;
}

std::string with_line_feeds(std::string_view text) { return ReplaceChar(replace_all(text, "\r\n", "\n"), '\r', '\n'); }

/// The default comes first.
std::vector<std::pair<QString, Answer>> answers_for(Buttons buttons) {
    switch (buttons) {
        case Buttons::ok_cancel: return {{"ok", Answer::ok}, {"cancel", Answer::cancel}};
        case Buttons::yes_no: return {{"yes", Answer::yes}, {"no", Answer::no}};
        case Buttons::yes_no_cancel: return {{"yes", Answer::yes}, {"no", Answer::no}, {"cancel", Answer::cancel}};
        default: return {{"ok", Answer::ok}};
    }
}

int type_by_extension(std::string_view filter, std::string_view path) {
    const std::vector<ui::FileType> types = ui::file_types(filter);
    const std::string extension = extension_of(path);
    for (const std::string& wanted : {extension, std::string(extension.empty() ? "" : ".*")}) {
        for (int type = 0; type < std::ssize(types); ++type) {
            for (const std::string& pattern : types[type].patterns) {
                if (EqualNoCase(extension_of(pattern), wanted)) return type;
            }
        }
    }
    return 0;
}

}  // namespace

ScriptedUser::ScriptedUser(Witness witness) : witness_(std::move(witness)) {
    start_qt();
    const std::string folder = current_folder();
    application_ = std::make_unique<Application>();
    application_->RunChangeDir(folder);
    modeless_windows_ = std::make_unique<WindowStack>(
        [this](const QWidget& window) { witness_(Seen::window, from_qt(window.windowTitle())); });
    lookout_ = std::make_unique<QTimer>();
    lookout_->callOnTimeout([this] { attend_to_unannounced_dialog(); });
    lookout_->start(std::chrono::milliseconds(50));
}

ScriptedUser::~ScriptedUser() { ui::forget_all(); }

void ScriptedUser::play(std::string_view script, const std::function<void()>& first) {
    lines_ = parse_script(script);
    if (first) ui::guarded(first);
    while (!lines_.empty() && application_->is_open()) {
        play_next_line();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (const auto failure = std::exchange(failure_, std::nullopt)) throw ScriptError(*failure);
}

void ScriptedUser::play_next_line() {
    const ScriptLine line = playing_ = lines_.front();
    lines_.pop_front();
    // What a plain Qt slot throws is the suite's failure, and is shown as the program would show it.
    ui::guarded([&] {
        try {
            perform(line);
        } catch (const ScriptError& error) {
            playing_ = line;
            fail(error.what());
        }
    });
}

void ScriptedUser::fail(std::string_view reason) {
    if (!failure_)
        failure_ = fmt::format("line {}: {}: {}", playing_.number, Trim(playing_.verb + " " + playing_.rest), reason);
    lines_.clear();
}

void ScriptedUser::perform(const ScriptLine& line) {
    const auto& [number, verb, rest] = line;
    if (verb == "command") return command(rest);
    if (verb == "algebra") return algebra(rest);
    if (verb == "set") return set(rest);
    if (verb == "cell") return cell(rest);
    if (verb == "click") return click(rest);
    if (verb == "ok") return ok();
    if (verb == "cancel") return void(open_form().close());
    if (verb == "get" && rest == "clipboard") return witness_(Seen::value, clipboard_text());
    if (verb == "get") return witness_(Seen::value, from_qt(get_value(control(rest))));
    if (verb == "choose") return choices_.push_back(rest);
    if (verb == "answer") return answers_.push_back(rest);
    if (verb == "shot") return shot(rest);
    throw ScriptError("no such kind of line");
}

std::string ScriptedUser::clipboard_text() {
    // Written as a script would put it there: \t for a tab, | at the end of a line.
    QString text = QApplication::clipboard()->text();
    text.replace("\r\n", "\n").replace('\t', "\\t").replace('\n', '|');
    return from_qt(text);
}

void ScriptedUser::command(const std::string& handler) {
    const RunOutcome outcome = application_->run(handler);
    if (outcome == RunOutcome::unknown) throw ScriptError("no such command");
    if (outcome == RunOutcome::unavailable) throw ScriptError("the command is not available");
}

void ScriptedUser::algebra(const std::string& line) {
    ShowCommandWindow();
    const std::vector<std::string>& transcript = algebra::the_interpreter().transcript.lines();
    const std::size_t echo = transcript.size();
    QWidget& field = control("Edit1");
    set_value(field, to_qt(line));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&field, &enter);

    // What the line shows stands between its echo and the next prompt.
    std::string shown;
    for (std::size_t i = echo + 1; i + 1 < transcript.size(); ++i) shown += transcript[i] + '\n';
    if (!shown.empty()) witness_(Seen::log, shown);
}

void ScriptedUser::set(const std::string& assignment) {
    // A caption may hold "=" too, so the first one that follows a control's name divides the line.
    for (auto at = assignment.find('='); at != std::string::npos; at = assignment.find('=', at + 1)) {
        if (QWidget* found = find_control(topmost(), to_qt(assignment.substr(0, at)))) {
            return set_value(*found, to_qt(Trim(assignment.substr(at + 1))));
        }
    }
    throw ScriptError("no such control");
}

void ScriptedUser::cell(const std::string& assignment) {
    const auto parts = QRegularExpression(R"(^(.+?)\s+(\d{1,9})\s+(\d{1,9})\s*=\s*(.*)$)").match(to_qt(assignment));
    if (!parts.hasMatch()) throw ScriptError("expected CONTROL ROW COLUMN = TEXT");
    set_cell(control(from_qt(parts.captured(1))), parts.captured(2).toInt(), parts.captured(3).toInt(),
             parts.captured(4));
}

void ScriptedUser::click(const std::string& name) {
    if (QAbstractButton* button = find_button(topmost(), to_qt(name))) {
        reach(*button);
        return button->click();
    }
    QAction* item = find_menu_item(topmost(), to_qt(name));
    if (!item) throw ScriptError("no such button or menu item");
    if (!item->isEnabled()) throw ScriptError("the menu item is disabled");
    item->trigger();
}

void ScriptedUser::ok() {
    QAbstractButton* button = find_accepting_button(open_form());
    if (!button) throw ScriptError("the window has no accepting button");
    reach(*button);
    button->click();
}

void ScriptedUser::shot(const std::string& file) {
    ui::repaint_windows();
    if (!topmost().grab().save(to_qt(file), "PNG")) throw ScriptError("the picture cannot be saved");
}

QWidget& ScriptedUser::topmost() const {
    if (!modal_windows_.empty()) return *modal_windows_.back();
    QWidget* modeless = modeless_windows_->top();
    return modeless ? *modeless : application_->main_form();
}

QWidget& ScriptedUser::open_form() const {
    if (&topmost() == &application_->main_form()) throw ScriptError("no form is open");
    return topmost();
}

QWidget& ScriptedUser::control(const std::string& name) const {
    if (QWidget* found = find_control(topmost(), to_qt(name))) return *found;
    throw ScriptError("no such control");
}

void ScriptedUser::run_modal(QDialog& window) {
    window.setModal(true);
    window.show();
    modal_windows_.push_back(&window);
    while (window.isVisible() && !lines_.empty() && !lines_.front().starts_afresh()) play_next_line();
    if (window.isVisible() && !window.close()) window.done(QDialog::Rejected);
    modal_windows_.pop_back();
}

void ScriptedUser::attend_to_unannounced_dialog() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || QThread::currentThread()->loopLevel() == 0) return;
    if (const auto* box = qobject_cast<QMessageBox*>(dialog)) message({}, from_qt(box->text()), Buttons::ok);
    dialog->reject();
}

Answer ScriptedUser::message(MessageKind, std::string_view text, Buttons buttons) {
    witness_(Seen::message, ReplaceChar(with_line_feeds(text), '\n', ' '));
    const auto offered = answers_for(buttons);
    const auto given = buttons == Buttons::ok ? std::nullopt : take_first(answers_);
    if (!given) return offered.front().second;
    for (const auto& [caption, answer] : offered) {
        if (caption == plain_caption(to_qt(*given))) return answer;
    }
    fail("the box has no button \"" + *given + "\"");
    return offered.back().second;
}

ui::Picked ScriptedUser::pick(ui::Pick what, const ui::FilePicker& picker) {
    const auto choice = take_first(choices_);
    if (!choice || choice->empty()) return {};
    ui::Picked picked;
    for (const std::string& path : split(*choice, '|')) picked.paths.push_back(absolute_path(Trim(path)));
    if (what != ui::Pick::files_to_open) picked.paths.resize(1);
    picked.type = type_by_extension(picker.filter, picked.paths.front());
    return picked;
}

std::optional<std::string> ScriptedUser::input(std::string_view, std::string_view, std::string_view text) {
    return take_first(answers_).value_or(std::string(text));
}

bool ScriptedUser::poll_stop() {
    if (waiting_window() && std::exchange(wants_to_stop_, false)) find_button(*waiting_window(), "StopBtn")->click();
    return Desktop::poll_stop();
}

void ScriptedUser::show_log(const std::string& path) {
    witness_(Seen::log, with_line_feeds(decode_detected(read_file(path))));
}

bool ScriptedUser::launch(const Launch& launch) {
    std::string line = launch.program;
    for (const std::string& argument : launch.arguments) line += " " + argument;
    witness_(Seen::launch, line);
    return true;
}

}  // namespace kovalt::test
