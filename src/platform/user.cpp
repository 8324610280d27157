/*
 * Carries messages, questions and warnings about data to whichever User is installed, and decides
 * when and how often a warning is told. warn_about_data offers a text to the report begun last,
 * else to the speaking WarningScope, which drops it, holds it or shows it at once. Open scopes and
 * reports register themselves in file-wide lists, and each scope's given_ list keeps a box from
 * repeating what was told. RunOfCommand adds a scope of its own and the list of saved datasets,
 * which ErrorMessage and stopped_run_note read. Nothing here takes a lock, so it all belongs on
 * one thread.
 */
#include "platform/user.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace kovalt {
namespace {

User nobody;
// Never null: it starts at `nobody`, and a UserScope puts in the address of a reference.
User* installed = &nobody;

// `names` is filled only while `running` is true, and both are reset together when the outermost
// run ends.
struct SavesOfRun {
    bool running = false;
    std::vector<std::string> names;
};

SavesOfRun& saves_of_run() {
    static SavesOfRun saves;
    return saves;
}

/// Those open, in the order they were begun.
std::vector<WarningScope*> warning_scopes;
std::vector<ReportInProgress*> reports_in_progress;

bool holds(const std::vector<std::string>& texts, std::string_view text) {
    return std::ranges::find(texts, text) != texts.end();
}

}  // namespace

/// The scope whose kind decides what a warning becomes: the one begun last, though a form's reactions within a run
/// leave the warning to the run.
WarningScope* WarningScope::speaking() {
    // With a run's boxes_at_end scope open and a filling_in scope begun after it, the run's scope
    // is returned; without a run, the filling_in scope is, and the warning is dropped.
    const bool running = saves_of_run().running;
    for (auto scope = warning_scopes.rbegin(); scope != warning_scopes.rend(); ++scope) {
        if (!running || (*scope)->kind_ != WarningScope::Kind::filling_in) return *scope;
    }
    return nullptr;
}

/// A warning given counts as given in every scope that is open.
void WarningScope::note_given(std::string_view text) {
    for (WarningScope* scope : warning_scopes) {
        if (!holds(scope->given_, text)) scope->given_.emplace_back(text);
    }
}

// With nobody to ask, every question is answered with cancel, so WarningMessage returns true and
// the Confirm functions return false.
Answer User::message(MessageKind, std::string_view text, Buttons buttons) {
    fmt::print(stderr, "{}\n", text);
    return buttons == Buttons::ok ? Answer::ok : Answer::cancel;
}

// Here `ended` is called before the function returns, so a caller must have ready beforehand
// whatever `ended` uses.
bool User::launch_awaited(const Launch& program, std::function<void(bool succeeded)> ended) {
    if (!launch(program)) return false;
    ended(true);
    return true;
}

User& user() { return *installed; }

// Scopes must end in the reverse order of their making, since each puts back the user it found.
UserScope::UserScope(User& user) : previous_(std::exchange(installed, &user)) {}
UserScope::~UserScope() { installed = previous_; }

void ShowMessage(std::string_view text) { user().message(MessageKind::plain, text, Buttons::ok); }
void show_information(std::string_view text) { user().message(MessageKind::information, text, Buttons::ok); }
void show_warning(std::string_view text) { user().message(MessageKind::warning, text, Buttons::ok); }
// The exchange returns the former state, so only a run begun while none was going on is the
// outermost. The scope is built in place because it registers its own address.
RunOfCommand::RunOfCommand() : outermost_(!std::exchange(saves_of_run().running, true)) {
    if (outermost_) warnings_.emplace(WarningScope::Kind::boxes_at_end);
}

RunOfCommand::~RunOfCommand() {
    if (!outermost_) return;
    // This runs before the member warnings_ is destroyed, so the held boxes come up when the run
    // is already over. An ErrorMessage that should list the saves must therefore come before this.
    saves_of_run() = {};
}

void note_saved_dataset(std::string_view name) {
    SavesOfRun& saves = saves_of_run();
    if (saves.running && std::ranges::find(saves.names, name) == saves.names.end()) saves.names.emplace_back(name);
}

std::string stopped_run_note() {
    // Outside a form's run the saves are not noted, so nothing is said of them.
    if (!saves_of_run().running) return "Stopped: the run was ended by STOP.";
    const std::vector<std::string>& saved = saves_of_run().names;
    if (saved.empty()) return "Stopped: the run was ended by STOP, and nothing was saved.";
    return fmt::format("Stopped: the run was ended by STOP. Saved before then: {}; nothing else was saved.",
                       fmt::join(saved, ", "));
}

void warn_about_data(std::string_view text) {
    if (!reports_in_progress.empty()) {
        // A one_log scope joins its reports: a text that the first has written is not written by
        // the second. Without such a scope each report writes it once for itself.
        const bool in_one_log = std::ranges::any_of(warning_scopes, [text](const WarningScope* scope) {
            return scope->kind_ == WarningScope::Kind::one_log && holds(scope->given_, text);
        });
        if (!in_one_log) reports_in_progress.back()->write(text);
        return;
    }
    WarningScope* const scope = WarningScope::speaking();
    if (!scope) return show_warning(text);
    if (scope->kind_ == WarningScope::Kind::filling_in) return;
    if (holds(scope->given_, text) || holds(scope->held_, text)) return;
    // boxes_at_end and one_log keep the text for the destructor or for take_held_warnings, and it
    // does not count as given until then.
    if (scope->kind_ != WarningScope::Kind::boxes_at_once) return void(scope->held_.emplace_back(text));
    WarningScope::note_given(text);
    show_warning(text);
}

WarningScope::WarningScope(Kind kind) : kind_(kind) { warning_scopes.push_back(this); }

WarningScope::~WarningScope() {
    // Leaving the list first means that note_given reaches only the other scopes. An outer scope
    // holding the same text then finds it in its own given_ and shows no second box.
    std::erase(warning_scopes, this);
    for (const std::string& text : held_) {
        if (holds(given_, text)) continue;
        WarningScope::note_given(text);
        show_warning(text);
    }
}

ReportInProgress::ReportInProgress(std::function<void(std::string_view)> write) : write_(std::move(write)) {
    reports_in_progress.push_back(this);
}

ReportInProgress::~ReportInProgress() { std::erase(reports_in_progress, this); }

void ReportInProgress::write(std::string_view text) {
    // The text is noted before write_ is called, so the same warning raised from within write_
    // stops here.
    if (holds(written_, text)) return;
    written_.emplace_back(text);
    WarningScope::note_given(text);
    write_(text);
}

void ReportInProgress::take_held_warnings() {
    WarningScope* const scope = WarningScope::speaking();
    if (!scope) return;
    // The loop runs over a copy, so that nothing write_ sets off can change the list under it. The
    // texts stay in held_, but write marks them as given and the scope's end passes over them.
    for (const std::string& text : std::vector(scope->held_)) {
        if (!holds(scope->given_, text)) write(text);
    }
}

void ErrorMessage(std::string_view text) {
    const std::vector<std::string>& saved = saves_of_run().names;
    // Outside a run the list is empty, so the text goes out unchanged.
    if (saved.empty()) return void(user().message(MessageKind::error, text, Buttons::ok));
    const std::string listed = fmt::format("{}\n\nAlready saved in this run: {}.", text, fmt::join(saved, ", "));
    user().message(MessageKind::error, listed, Buttons::ok);
}

bool WarningMessage(std::string_view text) {
    // Any answer but OK counts as cancelled.
    return user().message(MessageKind::warning, text, Buttons::ok_cancel) != Answer::ok;
}

bool ConfirmMessage(std::string_view text) {
    return user().message(MessageKind::confirmation, text, Buttons::yes_no) == Answer::yes;
}

bool ConfirmMessageDefaultNo(std::string_view text) {
    return user().message(MessageKind::confirmation, text, Buttons::no_yes) == Answer::yes;
}

}  // namespace kovalt
