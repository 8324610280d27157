/*
 * Drives a modal form from showing to outcome. Derived constructors queue checks and, for a
 * Dialog, proposals; both hold references to controls, which must outlive their use. OK goes
 * through the checks in the order queued, then validate(). A Form next runs inside the OK handler
 * with its window open, while a Dialog only closes there and show() runs it afterwards, looping
 * until the run is done or the user cancels. Both share asks_again_, which passes_checks() and
 * run_guarded() clear before calling code that may set it.
 */
#include "ui/form_base.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/settings.h"
#include "base/values.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/processor.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "ui/desktop.h"
#include "ui/edits.h"
#include "ui/form_window.h"
#include "ui/guarded.h"
#include "ui/help.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

/// A function that puts controls back as they are now, without firing their events.
Handler snapshot(const std::vector<Control*>& controls) {
    std::vector<Handler> steps;
    for (Control* control : controls) {
        steps.push_back([control, restore_value = control->memento(), caption = control->caption(),
                         enabled = control->enabled(), visible = control->visible()] {
            restore_value();
            control->set_caption(caption);
            control->set_enabled(enabled);
            control->set_visible(visible);
        });
    }
    return [controls, steps = std::move(steps)] {
        // All are muted before the first is restored, so no handler fires while some controls
        // still hold the abandoned values.
        for (Control* control : controls) control->widgets().muted = true;
        for (const Handler& step : steps) step();
        for (Control* control : controls) control->widgets().muted = false;
    };
}

// The edit is read when OK is pressed, not when the check is queued. The message is a format
// string: "Dataset {} does not exist." with "demo" typed gives "Dataset demo does not exist.", and
// a literal brace must be doubled.
Handler existence_check(const Edit& edit, bool (*exists)(std::string_view), std::string message) {
    return [&edit, exists, message] {
        if (!exists(edit.text())) throw Error(fmt::format(fmt::runtime(message), edit.text()));
    };
}

// Null when user() is not a Desktop; callers then skip the report window.
Desktop* desktop_if_any() { return dynamic_cast<Desktop*>(&user()); }

/// The runs of one showing of a form, which leave one report window between them.
class OneShowing {
public:
    OneShowing() {
        if (Desktop* shown_on = desktop_if_any()) shown_on->begin_showing();
    }
    ~OneShowing() {
        if (Desktop* shown_on = desktop_if_any()) shown_on->end_showing();
    }
    // A copy would call end_showing() twice for one begin_showing().
    OneShowing(const OneShowing&) = delete;
    OneShowing& operator=(const OneShowing&) = delete;
};

}  // namespace

FormBase::FormBase(std::string_view caption, int help_topic) : window_(std::make_unique<FormWindow>()) {
    set_caption(caption);
    OKBtn.on_click([this] {
        // A Form's window stays open during its run, so a second click could otherwise start a run
        // within the run.
        if (!window_->running) press_ok();
    });
    // Goes through reject() rather than cancel(), so that during a run it reaches the handler set
    // by on_escape_while_running() and leaves the window open.
    CancelBtn.on_click([this] { window_->reject(); });
    HelpBtn.on_click([help_topic] { show_help(help_topic); });
}

// Defined here because the header only declares FormWindow, and unique_ptr needs the complete type
// to delete it.
FormBase::~FormBase() = default;

void FormBase::on_escape_while_running(Handler handler) { window_->while_running_rejected = std::move(handler); }
void FormBase::set_caption(std::string_view caption) { window_->setWindowTitle(to_qt(caption)); }
void FormBase::place(const Item& item) { window_->place(item); }
void FormBase::add_button(Button& button) { window_->add_button(button); }
const std::vector<Control*>& FormBase::controls() const { return window_->controls(); }

void FormBase::require(const InputDataset& dataset, std::string_view message) {
    checks_.push_back(existence_check(dataset, HeaderFileExists, std::string(message)));
}

void FormBase::require(const InputFile& file, std::string_view message) {
    checks_.push_back(existence_check(file, file_exists, std::string(message)));
}

void FormBase::require_integer(const TextControl& number) {
    checks_.push_back([&number] { number.integer(); });
}

void FormBase::require_real(const TextControl& number) {
    checks_.push_back([&number] { number.real(); });
}

void FormBase::cancel_unless_integer(const TextControl& number, IntegerConversion convert) {
    checks_.push_back([this, &number, convert] {
        // Tests whether there is a value, not the value itself: "0" converts to 0 and passes.
        if (!convert(number.text())) cancel();
    });
}

void FormBase::cancel_unless_real(const TextControl& number, RealConversion convert) {
    checks_.push_back([this, &number, convert] {
        if (!convert(number.text())) cancel();
    });
}

void FormBase::cancel_unless_yes_no(const TextControl& answer) {
    checks_.push_back([this, &answer] {
        if (!StrToBoolChecked(answer.text())) cancel();
    });
}

void FormBase::default_unless_integer(Edit& number, int fallback, IntegerConversion convert) {
    checks_.push_back([&number, fallback, convert] {
        if (!convert(number.text())) number.set_integer(fallback);
    });
}

void FormBase::default_unless_real(Edit& number, double fallback, RealConversion convert) {
    checks_.push_back([&number, fallback, convert] {
        if (!convert(number.text())) number.set_text(is_missing(fallback) ? "MISSING" : FloatToStr(fallback));
    });
}

void FormBase::keep_unless_real(Edit& number, RealConversion convert) {
    // Shared by two closures: the activate handler writes it and the check reads it. present()
    // fires that event before it calls activate(), so a text filled in by activate() is not the
    // one put back.
    auto shown = std::make_shared<std::string>();
    number.on_activate([&number, shown] { *shown = number.text(); });
    checks_.push_back([&number, shown, convert] {
        if (!convert(number.text())) number.set_text(*shown);
    });
}

void FormBase::accept() { window_->done(QDialog::Accepted); }
void FormBase::cancel() { window_->done(QDialog::Rejected); }

bool FormBase::present() {
    // A button that reads a dataset warns of it once in the showing; the reactions to names say nothing.
    const WarningScope showing;
    // Waits until the derived constructor has placed its items; from the second showing on it
    // returns at once.
    window_->finish(OKBtn, CancelBtn, HelpBtn);
    for (Control* control : controls()) control->widgets().fire(Event::activate);
    {
        const WarningScope reaction(WarningScope::Kind::filling_in);
        guarded([this] { activate(); });
    }
    // Comes after activate(), which may have enabled, hidden or filled in fields: the search skips
    // hidden and disabled ones and selects the text it finds.
    window_->focus_first_field(focus_first_);
    const bool accepted = show_modal(*window_);
    closed();
    return accepted;
}

bool FormBase::passes_checks() {
    asks_again_ = false;
    // The run reads again what the checks read, and warns of it.
    const WarningScope checks(WarningScope::Kind::filling_in);
    const bool passed = guarded([this] {
        for (const Handler& check : checks_) {
            check();
            // This return leaves the guarded function normally, so passed is true although the
            // command has ended. That is why both press_ok() functions look at isVisible() again.
            if (!window_->isVisible()) return;  // the check ended the command
        }
        validate();
    });
    return passed && !asks_again_;
}

bool FormBase::run_guarded() {
    asks_again_ = false;
    const QScopedValueRollback running(window_->running, true);
    user().set_busy(true);
    clear_upper_vector_registers();
    bool completed = false;
    if (Desktop* shown_on = desktop_if_any()) shown_on->begin_run();
    {
        const RunOfCommand run_of_command;
        completed = guarded([this] { run(); });
    }
    user().set_busy(false);
    CloseWaiting();
    SetWaitingProgress(0, 1);
    ProgressBar::show_fraction(0);
    // ask_again() always wins. A run that throws still counts as done unless
    // ask_again_after_error() was called: completed is false, but !asks_again_after_error_ is
    // true, so a Form closes and a Dialog does not come back.
    const bool done = !asks_again_ && (completed || !asks_again_after_error_);
    if (Desktop* shown_on = desktop_if_any()) shown_on->end_run(!done);
    return done;
}

bool Form::show() {
    const OneShowing showing;
    return present();
}

void Form::press_ok() {
    // Either step may have closed the window itself.
    if (passes_checks() && window_->isVisible() && run_guarded() && window_->isVisible()) accept();
}

void Dialog::press_ok() {
    if (passes_checks() && window_->isVisible()) accept();
}

bool Dialog::show() {
    const OneShowing showing;
    // Muted so that clearing the input does not set off its own handlers.
    if (handed_back_) {
        const QScopedValueRollback silence(handed_back_->widgets().muted, true);
        handed_back_->set_text({});
    }
    bool done = false;
    while (!done && ask()) done = run_guarded();
    // After Cancel the edit is back to what it held before that showing: empty if the first was
    // cancelled, or the name accepted earlier if a run had asked again.
    if (handed_back_) settings.LastDataset = handed_back_->text();
    return done;
}

bool Dialog::ask() {
    // Taken before the proposals, so Cancel undoes the proposed names along with the user's edits.
    const Handler forget_edits = snapshot(controls());
    fill_in_names();
    if (!present()) {
        forget_edits();
        return false;
    }
    for (OutputDataset* output : outputs()) {
        // An empty output stays empty instead of being turned into a path. Exemptions go by the
        // control's address, not its name.
        if (output->empty() || std::ranges::count(as_typed_, output) > 0) continue;
        const QScopedValueRollback silence(output->widgets().muted, true);
        output->set_text(OutputPath(output->text()));
    }
    return true;
}

void Dialog::fill_in_names() {
    std::vector<std::pair<OutputDataset*, std::string>> remembered_names;
    // Copied before any proposal runs, since a change of input may make an output that follows it
    // overwrite its own name.
    for (OutputDataset* output : outputs()) remembered_names.emplace_back(output, output->text());
    for (const Handler& proposal : proposals_) proposal();
    for (const auto& [output, name] : remembered_names) ShowDatasetName(*output, name);
}

std::vector<OutputDataset*> Dialog::outputs() const {
    std::vector<OutputDataset*> found;
    for (Control* control : controls()) {
        if (auto* output = dynamic_cast<OutputDataset*>(control)) found.push_back(output);
    }
    return found;
}

void Dialog::propose(InputDataset& input, const Edit& output) {
    // Both texts are read anew at each showing; the input's current text serves as the remembered
    // name.
    proposals_.push_back([&input, &output] { ProposeDatasetName(input, input.text(), output.text()); });
}

void Dialog::propose(InputDataset& input) {
    proposals_.push_back([&input] { ProposeDatasetName(input, input.text(), {}); });
}

void Dialog::propose_except(InputDataset& input, std::string excluded) {
    proposals_.push_back(
        [&input, excluded = std::move(excluded)] { ProposeDatasetName(input, input.text(), excluded); });
}

}  // namespace kovalt::ui
