/*
 * Plays a script against the suite in place of a person, on Qt's offscreen platform. The play
 * method takes lines from lines_; when a line opens a form, run_modal plays the lines that follow
 * from the same queue inside that call, so lines nest as forms do. Boxes and file pickers are
 * served from answers_ and choices_, which script lines fill. What the suite shows is passed to
 * witness_ as it happens. A failing line is noted in failure_ and empties lines_, so that the
 * nested calls return in the usual way before play throws.
 */
#include "driver/scripted_user.h"

#include <QtWidgets>

#include <fmt/format.h>

#include "algebra/commands.h"
#include "algebra/interpreter.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "driver/control_search.h"
#include "driver/control_values.h"
#include "driver/memo_lines.h"
#include "driver/pointer.h"
#include "driver/window_stack.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text_pieces.h"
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
    // QApplication keeps references to argc and argv for as long as it lives, so they must be
    // static.
    static int argc = 1;
    static char name[] = "kovalt";
    static char* argv[] = {name, nullptr};
    if (qApp) return;
    // The platform is chosen while QApplication is constructed, so this must come before it; so
    // must the handler, to catch remarks made during construction.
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

// The pairs go first: were '\r' replaced before them, "a\r\nb" would gain a blank line between a
// and b.
std::string with_line_feeds(std::string_view text) { return ReplaceChar(replace_all(text, "\r\n", "\n"), '\r', '\n'); }

/// The default comes first.
std::vector<std::pair<QString, Answer>> answers_for(Buttons buttons) {
    switch (buttons) {
        case Buttons::ok_cancel: return {{"ok", Answer::ok}, {"cancel", Answer::cancel}};
        case Buttons::yes_no: return {{"yes", Answer::yes}, {"no", Answer::no}};
        case Buttons::no_yes: return {{"no", Answer::no}, {"yes", Answer::yes}};
        case Buttons::yes_no_cancel: return {{"yes", Answer::yes}, {"no", Answer::no}, {"cancel", Answer::cancel}};
        default: return {{"ok", Answer::ok}};
    }
}

int type_by_extension(std::string_view filter, std::string_view path) {
    const std::vector<ui::FileType> types = ui::file_types(filter);
    const std::string extension = extension_of(path);
    // The path's own extension is tried on all types before the catch-all pattern. With "*.*" as
    // type 0 and "*.net" as type 1, "a.net" gives 1, and "a.xyz" falls back to 0.
    for (const std::string& wanted : {extension, std::string(extension.empty() ? "" : ".*")}) {
        for (int type = 0; type < std::ssize(types); ++type) {
            for (const std::string& pattern : types[type].patterns) {
                if (EqualNoCase(extension_of(pattern), wanted)) return type;
            }
        }
    }
    return 0;
}

/// "|" ends a line and "\\t" is a tab.
QString from_script_text(QString text) { return text.replace("\\t", "\t").replace(u'|', u'\n'); }
QString to_script_text(QString text) { return text.replace("\r\n", "\n").replace(u'\t', "\\t").replace(u'\n', u'|'); }

std::uint32_t seed_of(const std::string& text) {
    const auto seed = parse_integer(text);
    if (!seed || *seed < 0) throw ScriptError("expected a whole number of 0 or more");
    return static_cast<std::uint32_t>(*seed);
}

/// The control's name and the whole numbers that follow it, if the text ends with `count` of them.
std::optional<std::pair<std::string, std::vector<int>>> name_and_numbers(const std::string& text, int count) {
    // The name is matched as short as possible, yet the numbers must reach the end of the text.
    // For a count of 2, "Grid 1 2 3" gives the name "Grid 1" and the numbers 2 and 3. Nine digits
    // at most always fit an int.
    const auto parts = QRegularExpression(QString(R"(^(.+?)((?:\s+\d{1,9}){%1})\s*$)").arg(count)).match(to_qt(text));
    if (!parts.hasMatch()) return std::nullopt;
    std::vector<int> numbers;
    for (const QString& number : parts.captured(2).split(u' ', Qt::SkipEmptyParts)) numbers.push_back(number.toInt());
    return std::pair(from_qt(parts.captured(1)), numbers);
}

}  // namespace

ScriptedUser::ScriptedUser(Witness witness) : witness_(std::move(witness)) {
    start_qt();
    // Read before the Application is built, so that RunChangeDir gets the folder the process was
    // in at the start.
    const std::string folder = current_folder();
    application_ = std::make_unique<Application>();
    application_->RunChangeDir(folder);
    modeless_windows_ = std::make_unique<WindowStack>(
        [this](const QWidget& window) { witness_(Seen::window, from_qt(window.windowTitle())); });
    memo_lines_ = std::make_unique<MemoLines>([this](std::string_view line) { witness_(Seen::memo, line); });
    // The event filter of MemoLines looks only for progress windows, so the main form's memo has
    // to be handed over here.
    if (auto* memo = application_->main_form().findChild<QPlainTextEdit*>("Memo1")) memo_lines_->watch(*memo);
    lookout_ = std::make_unique<QTimer>();
    lookout_->callOnTimeout([this] { attend_to_unannounced_dialog(); });
    lookout_->start(std::chrono::milliseconds(50));
}

ScriptedUser::~ScriptedUser() {
    // The remembered values and the fixed seed live outside this object, so a later user in the
    // same process would inherit them.
    ui::forget_all();
    fix_clock_seed(std::nullopt);
}

void ScriptedUser::play(std::string_view script, const std::function<void()>& first) {
    // Filled before first runs, because a form that first opens plays its lines from this queue.
    lines_ = parse_script(script);
    if (first) ui::guarded(first);
    while (!lines_.empty() && application_->is_open()) {
        play_next_line();
        // deleteLater waits for control to return to an event loop, and none runs between these
        // lines, so the deletions are delivered by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Thrown only here, once the forms are closed, so the exception does not pass through the
    // suite's code. The exchange leaves nothing behind for a second play.
    if (const auto failure = std::exchange(failure_, std::nullopt)) throw ScriptError(*failure);
}

void ScriptedUser::play_next_line() {
    // A copy, because pop_front destroys the original and the line is still needed after perform.
    const ScriptLine line = playing_ = lines_.front();
    lines_.pop_front();
    // A line may play others inside it, so only a line that finds the flag unset and leaves it set
    // is the one whose run polled.
    const bool run_polled_before = run_polled_;
    // What a plain Qt slot throws is the suite's failure, and is shown as the program would show it.
    ui::guarded([&] {
        try {
            perform(line);
        } catch (const ScriptError& error) {
            // Lines played inside this one have moved playing_ on; the message must name the line
            // that failed.
            playing_ = line;
            fail(error.what());
        }
    });
    // STOP belongs to the next run that polls, which has ended with the line that started it.
    if (!run_polled_before && std::exchange(run_polled_, false)) wants_to_stop_ = false;
}

void ScriptedUser::fail(std::string_view reason) {
    if (!failure_)
        failure_ = fmt::format("line {}: {}: {}", playing_.number, Trim(playing_.verb + " " + playing_.rest), reason);
    // With the queue empty, run_modal's loops end at each level and close their windows.
    lines_.clear();
}

void ScriptedUser::perform(const ScriptLine& line) {
    const auto& [number, verb, rest] = line;
    if (verb == "command") return command(rest);
    if (verb == "algebra") return algebra(rest);
    if (verb == "set") return set(rest);
    if (verb == "cell") return cell(rest);
    if (verb == "click") return click(rest);
    if (verb == "doubleclick") return double_click(rest);
    if (verb == "select") return select(rest);
    if (verb == "ok") return ok();
    if (verb == "cancel") return void(open_form().close());
    if (verb == "get") return get(rest);
    // This and answer only queue their text; pick, message and input take it when the suite asks.
    if (verb == "choose") return choices_.push_back(rest);
    if (verb == "answer") return answers_.push_back(rest);
    if (verb == "shot") return shot(rest);
    if (verb == "clipboard") return QApplication::clipboard()->setText(from_script_text(to_qt(rest)));
    if (verb == "pick") return pick_node(rest);
    if (verb == "drag") return drag(rest);
    if (verb == "stop") return press_stop();
    if (verb == "clock") return fix_clock_seed(seed_of(rest));
    throw ScriptError("no such kind of line");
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
    // control searches the topmost window, so the command window has to be up by now.
    QWidget& field = control("Edit1");
    set_value(field, to_qt(line));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&field, &enter);

    // What the line shows stands between its echo and the next prompt.
    std::string shown;
    // With 5 lines before and 9 after, index 5 is the echo, 6 and 7 are shown, and 8, the new
    // prompt, is left out.
    for (std::size_t i = echo + 1; i + 1 < transcript.size(); ++i) shown += transcript[i] + '\n';
    if (!shown.empty()) witness_(Seen::log, shown);
}

void ScriptedUser::set(const std::string& assignment) {
    // A caption may hold "=" too, so the first one that follows a control's name divides the line.
    for (auto at = assignment.find('='); at != std::string::npos; at = assignment.find('=', at + 1)) {
        // For "Only n=3 = 1" the name "Only n" is tried first and then "Only n=3 ", which leaves 1
        // as the value.
        if (QWidget* found = find_control(topmost(), to_qt(assignment.substr(0, at)))) {
            return set_value(*found, to_qt(Trim(assignment.substr(at + 1))));
        }
    }
    throw ScriptError("no such control");
}

void ScriptedUser::cell(const std::string& assignment) {
    // The first "=" after two numbers divides the line, so the text may hold more of them or be
    // empty: "Grid 1 2 = a=b" enters "a=b".
    const auto parts = QRegularExpression(R"(^(.+?)\s+(\d{1,9})\s+(\d{1,9})\s*=\s*(.*)$)").match(to_qt(assignment));
    if (!parts.hasMatch()) throw ScriptError("expected CONTROL ROW COLUMN = TEXT");
    set_cell(control(from_qt(parts.captured(1))), parts.captured(2).toInt(), parts.captured(3).toInt(),
             parts.captured(4));
}

void ScriptedUser::click(const std::string& name) {
    if (const auto cell = name_and_numbers(name, 2)) {
        QWidget* grid = find_control(topmost(), to_qt(cell->first));
        // Two numbers at the end mean a cell only if a grid bears the name before them. Otherwise
        // the whole text is tried as a caption, so a button whose caption ends in two numbers can
        // still be clicked.
        if (qobject_cast<QTableView*>(grid)) return click_cell(*grid, cell->second[0], cell->second[1]);
    }
    if (QAbstractButton* button = find_button(topmost(), to_qt(name))) {
        reach(*button);
        return button->click();
    }
    QAction* item = find_menu_item(topmost(), to_qt(name));
    if (!item) item = find_popup_item(topmost(), to_qt(name));
    if (!item) throw ScriptError("no such button or menu item");
    // trigger reports nothing back, so without this check a disabled item would pass for a clicked
    // one.
    if (!item->isEnabled()) throw ScriptError("the menu item is disabled");
    item->trigger();
}

void ScriptedUser::double_click(const std::string& name) {
    QWidget& field = control(name);
    reach(field);
    const QPointF inside(1, 1);
    QMouseEvent press(QEvent::MouseButtonDblClick, inside, field.mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&field, &press);
}

void ScriptedUser::select(const std::string& what) {
    const auto lines = QRegularExpression(R"(^(.+?)\s+(rows|columns)\s+(\d{1,9})(?:\s+(\d{1,9}))?\s*$)",
                                          QRegularExpression::CaseInsensitiveOption)
                           .match(to_qt(what));
    if (lines.hasMatch()) {
        const int first = lines.captured(3).toInt();
        const int last = lines.captured(4).isEmpty() ? first : lines.captured(4).toInt();
        const bool rows = lines.captured(2).toLower() == "rows";
        // The -1 sides are the open ones: "Grid rows 2 4" becomes top 2 and bottom 4 with left and
        // right open. A single number selects a single line.
        return select_cells(control(from_qt(lines.captured(1))),
                            rows ? CellRange{first, -1, last, -1} : CellRange{-1, first, -1, last});
    }
    if (const auto all =
            QRegularExpression(R"(^(.+?)\s+all\s*$)", QRegularExpression::CaseInsensitiveOption).match(to_qt(what));
        all.hasMatch()) {
        return select_all_cells(control(from_qt(all.captured(1))));
    }
    // Four numbers must be tried before two: read as two, "Grid 1 1 3 2" would look for a control
    // named "Grid 1 1".
    if (const auto range = name_and_numbers(what, 4)) {
        const auto& n = range->second;
        return select_cells(control(range->first), {n[0], n[1], n[2], n[3]});
    }
    if (const auto cell = name_and_numbers(what, 2)) {
        const auto& n = cell->second;
        return select_cells(control(cell->first), {n[0], n[1], n[0], n[1]});
    }
    throw ScriptError("expected CONTROL R1 C1 [R2 C2], CONTROL rows R1 [R2], CONTROL columns C1 [C2] or CONTROL all");
}

void ScriptedUser::get(const std::string& name) {
    if (EqualNoCase(Trim(name), "clipboard"))
        return witness_(Seen::value, from_qt(to_script_text(QApplication::clipboard()->text())));
    QWidget& found = control(name);
    if (!is_chart(found)) return witness_(Seen::value, from_qt(get_value(found)));
    const QStringList lines = read_chart(found);
    // read_chart puts the limits first even for a chart without points, so there is a front line
    // to take.
    witness_(Seen::value, from_qt(lines.front()));
    for (const QString& point : lines.mid(1)) witness_(Seen::point, from_qt(point));
}

void ScriptedUser::pick_node(const std::string& what) {
    // A caption may hold blanks, so the first word that ends a control's name divides the line.
    for (auto at = what.find(' '); at != std::string::npos; at = what.find(' ', at + 1)) {
        if (QWidget* found = find_control(topmost(), to_qt(what.substr(0, at)))) {
            // The qualifier is needed because this method hides the free function of the same
            // name. Captions are parted by "/", so "Tree A/B" picks B under A.
            return test::pick_node(*found, to_qt(Trim(what.substr(at + 1))).split(u'/', Qt::SkipEmptyParts));
        }
    }
    throw ScriptError("expected CONTROL PATH");
}

void ScriptedUser::drag(const std::string& what) {
    const auto parts = QRegularExpression(R"(^(.+)\s+(\S+)\s+(\S+)\s*$)").match(to_qt(what));
    const auto x = parts.hasMatch() ? parse_real(from_qt(parts.captured(2))) : std::nullopt;
    const auto y = parts.hasMatch() ? parse_real(from_qt(parts.captured(3))) : std::nullopt;
    if (!x || !y) throw ScriptError("expected CONTROL LABEL X Y");
    // The label is the last word before the numbers unless the chart's name holds fewer words.
    const QString head = parts.captured(1).trimmed();
    // The name is tried at its longest first. For "Chart1 big node 0.5 2" that is "Chart1 big"
    // with the label "node", then "Chart1" with the label "big node".
    for (qsizetype at = head.lastIndexOf(u' '); at > 0; at = head.lastIndexOf(u' ', at - 1)) {
        if (QWidget* found = find_control(topmost(), head.left(at)); found && is_chart(*found))
            return drag_point(*found, head.mid(at + 1).trimmed(), *x, *y);
    }
    throw ScriptError("no such chart");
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
    // A modal window blocks the others, so it comes before any modeless one; the main form is what
    // remains when neither is open.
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

// Stands in for a dialog's own event loop: the call returns once the window is closed, the lines
// run out or the next line starts afresh. That line stays in the queue for the outer loop.
void ScriptedUser::run_modal(QDialog& window) {
    // Qt ignores a change of modality on a visible window, so this goes before show.
    window.setModal(true);
    window.show();
    modal_windows_.push_back(&window);
    while (window.isVisible() && !lines_.empty() && !lines_.front().starts_afresh()) play_next_line();
    // A window may refuse to close, for instance by asking a question first; done then hides it
    // without asking, so that the caller gets its result.
    if (window.isVisible() && !window.close()) window.done(QDialog::Rejected);
    modal_windows_.pop_back();
}

void ScriptedUser::attend_to_unannounced_dialog() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Forms opened through run_modal are modal too but run no event loop. At level 0 the timer
    // fired from mere event processing, and rejecting the dialog then would close a form the
    // script is still working on.
    if (!dialog || QThread::currentThread()->loopLevel() == 0) return;
    // Passed as a box with one button, so it takes no queued answer.
    if (const auto* box = qobject_cast<QMessageBox*>(dialog)) message({}, from_qt(box->text()), Buttons::ok);
    dialog->reject();
}

Answer ScriptedUser::message(MessageKind, std::string_view text, Buttons buttons) {
    witness_(Seen::message, ReplaceChar(with_line_feeds(text), '\n', ' '));
    const auto offered = answers_for(buttons);
    // A box with only OK leaves the queue alone, so an answer waits for the next real question.
    // With nothing queued, the default is given.
    const auto given = buttons == Buttons::ok ? std::nullopt : take_first(answers_);
    if (!given) return offered.front().second;
    for (const auto& [caption, answer] : offered) {
        if (caption == plain_caption(to_qt(*given))) return answer;
    }
    // fail does not throw, so the suite's code that opened the box still gets an answer, here the
    // last one offered.
    fail("the box has no button \"" + *given + "\"");
    return offered.back().second;
}

void ScriptedUser::play_choices_given_after() {
    const ScriptLine opener = playing_;
    // A choose line may also follow the line that makes the picker appear, but only for these
    // verbs. At most one is played ahead, since the loop ends once choices_ holds something; any
    // others stay in the queue.
    if (opener.verb != "ok" && opener.verb != "algebra" && opener.verb != "command") return;
    while (choices_.empty() && !lines_.empty() && lines_.front().verb == "choose") play_next_line();
    // The choose line has moved playing_ on, and a later failure should name the opener.
    playing_ = opener;
}

ui::Picked ScriptedUser::pick(ui::Pick what, const ui::FilePicker& picker) {
    if (choices_.empty()) play_choices_given_after();
    const auto choice = take_first(choices_);
    // No choice, or an empty one, is a cancelled picker.
    if (!choice || choice->empty()) return {};
    ui::Picked picked;
    for (const std::string& path : split(*choice, '|')) picked.paths.push_back(absolute_path(Trim(path)));
    // Only the picker for several files may return more than one path; for the others
    // "a.net|b.net" means the first.
    if (what != ui::Pick::files_to_open) picked.paths.resize(1);
    picked.type = type_by_extension(picker.filter, picked.paths.front());
    return picked;
}

std::optional<std::string> ScriptedUser::input(std::string_view, std::string_view, std::string_view text) {
    // With nothing queued, the proposed text is accepted as it stands.
    return take_first(answers_).value_or(std::string(text));
}

// Escape goes out at most once in a run, because run_polled_ stays set until play_next_line clears
// it. wants_to_stop_ stays set after Escape, so a waiting window that comes up later in the run
// still gets its click.
bool ScriptedUser::poll_stop() {
    // The user is ready to press STOP as soon as the window comes up, and is not kept waiting for it.
    if (wants_to_stop_) bring_up_waiting();
    if (wants_to_stop_ && waiting_window()) {
        // Cleared before the click, so that a poll made during the click does not press again.
        wants_to_stop_ = false;
        find_button(*waiting_window(), "StopBtn")->click();
    } else if (wants_to_stop_ && !std::exchange(run_polled_, true) && !modal_windows_.empty()) {
        // A run without a waiting window listens to Escape on its form, if at all. A key that the focused control does
        // not take goes on to the window; a form ignores Escape while it runs, unless its run listens.
        QWidget& form = *modal_windows_.back();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form.focusWidget() ? form.focusWidget() : &form, &escape);
    }
    poll_gaps_.polled();
    return Desktop::poll_stop();
}

void ScriptedUser::show_waiting(const WaitingState& state) {
    poll_gaps_.polled();
    Desktop::show_waiting(state);
}

void ScriptedUser::close_waiting() {
    // Counts the stretch since the last poll, then drops its starting point, so the next window is
    // not measured from this one.
    poll_gaps_.closed();
    Desktop::close_waiting();
}

void ScriptedUser::show_log(const std::string& path) {
    // Pieces end after a line feed, so none splits a CR LF.
    std::string text;
    TextPieces pieces(path);
    for (std::string_view piece = pieces.next(); !piece.empty(); piece = pieces.next()) text += with_line_feeds(piece);
    witness_(Seen::log, text);
}

bool ScriptedUser::launch(const Launch& launch) {
    std::string line = launch.program;
    for (const std::string& argument : launch.arguments) line += " " + argument;
    witness_(Seen::launch, line);
    // No program is started; true lets the caller go on as after a successful start.
    return true;
}

bool ScriptedUser::launch_awaited(const Launch& program, std::function<void(bool succeeded)> ended) {
    return User::launch_awaited(program, std::move(ended));
}

}  // namespace kovalt::test
