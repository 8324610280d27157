#pragma once

#include <optional>
#include <string_view>

#include "ui/buttons.h"
#include "ui/file_edits.h"
#include "ui/layout.h"
#include "ui/remembered.h"

namespace kovalt::ui {

class FormWindow;
class Edit;

/// What OK does with a field that does not convert, once the conversion has said so.
enum class Unconverted {
    /// The form stays open, or the dialog comes back, for the user to mend it.
    asks_again,
    /// The command ends as Cancel ends it, and nothing runs.
    cancels,
    /// The field takes its default and the run goes on.
    takes_default,
};

using IntegerConversion = std::optional<int> (*)(std::string_view);
using RealConversion = std::optional<double> (*)(std::string_view);

/// What both generations of forms share: a modal window of controls over OK, Cancel and Help. A command derives from
/// Form or Dialog, lays its controls out in its constructor and does its work in run().
class FormBase {
public:
    virtual ~FormBase();
    FormBase(const FormBase&) = delete;
    FormBase& operator=(const FormBase&) = delete;

    void set_caption(std::string_view caption);

protected:
    FormBase(std::string_view caption, int help_topic);

    /// Places items below those placed before, their labels aligned.
    void add(Placeable auto&&... items) { place(column(items...)); }
    /// Places a button at the left of OK and Cancel.
    void add_button(Button& button);
    /// The control that holds the cursor whenever the form is shown. Without one, it is the first field.
    void focus_first(Control& control) { focus_first_ = &control; }

    /// OK refuses, with `message`, a dataset whose header does not exist. "{}" in the message stands for its name.
    void require(const InputDataset& dataset, std::string_view message = "Dataset {} does not exist.");
    void require(const InputFile& file, std::string_view message = "File {} does not exist.");
    /// OK refuses a text that is no number, with the conversion's message.
    void require_integer(const TextControl& number);
    void require_real(const TextControl& number);
    /// OK reads the field with `convert`, which says when it fails; the command then ends as Cancel does.
    void cancel_unless_integer(const TextControl& number, IntegerConversion convert);
    void cancel_unless_real(const TextControl& number, RealConversion convert);
    void cancel_unless_yes_no(const TextControl& answer);
    /// OK reads the field with `convert`, which says when it fails; the field then shows `fallback`, and the run
    /// goes on.
    void default_unless_integer(Edit& number, int fallback, IntegerConversion convert);
    void default_unless_real(Edit& number, double fallback, RealConversion convert);
    /// The same, but the field goes back to what it showed when the form was shown.
    void keep_unless_real(Edit& number, RealConversion convert);

    /// Called at each showing, after the controls' own on_activate handlers.
    virtual void activate() {}
    /// Called by OK after the checks above. To refuse and stay open, throw Error or call ask_again().
    virtual void validate() {}
    /// The command's work. An exception ends in the default error handler's message box.
    virtual void run() {}
    /// Called whenever the window has closed.
    virtual void closed() {}

    /// For a run that listens to Escape, which reaches it while the run polls for STOP (StopRequested).
    void on_escape_while_running(Handler handler);

    /// For validate() and run(): the user is not done. A Form stays open; a Dialog comes back.
    void ask_again() { asks_again_ = true; }
    /// For the constructor: a run that throws asks again.
    void ask_again_after_error() { asks_again_after_error_ = true; }

    /// Close the window from a handler, as accepted or as cancelled, without running.
    void accept();
    void cancel();

    Button OKBtn{"OKBtn", "&OK"};
    Button CancelBtn{"CancelBtn", "&Cancel"};
    Button HelpBtn{"HelpBtn", "&Help"};

private:
    friend class Form;
    friend class Dialog;

    void place(const Item& item);
    const std::vector<Control*>& controls() const;
    virtual void press_ok() = 0;
    /// Shows the window until it closes. True if it was accepted.
    bool present();
    /// These two are false if the user is to be asked again.
    bool passes_checks();
    bool run_guarded();

    std::unique_ptr<FormWindow> window_;
    const Control* focus_first_ = nullptr;
    std::vector<Handler> checks_;
    bool asks_again_ = false;
    bool asks_again_after_error_ = false;
};

/// The newer kind: OK runs while the form is open and closes it afterwards. The controls keep what the user left in
/// them, even on Cancel.
class Form : public FormBase {
public:
    /// True if it ended with OK.
    bool show();

protected:
    explicit Form(std::string_view caption, int help_topic = 0) : FormBase(caption, help_topic) {}

private:
    void press_ok() final;
};

/// The older kind: OK closes the dialog and then it runs. The controls are the remembered values: each showing starts
/// from those last accepted, and Cancel forgets the edits.
///
/// On OK the name in every OutputDataset goes through OutputPath, so run() finds it in the output folder.
class Dialog : public FormBase {
public:
    /// Asks, runs, and asks again as often as run() wants. False if it ended with Cancel.
    bool show();

protected:
    explicit Dialog(std::string_view caption, int help_topic = 0) : FormBase(caption, help_topic) {}

    /// Each showing fills `input` through ProposeDatasetName, with the name in `output` as the one never to propose.
    /// The output edits keep their remembered names even if they follow the input.
    void propose(InputDataset& input, const Edit& output);
    void propose(InputDataset& input);
    /// The same, never proposing a dataset of that name.
    void propose_except(InputDataset& input, std::string excluded);
    /// For a command whose row keeps_dataset(): it starts with `input` empty, and ends by leaving the name last
    /// accepted there (none, if it was cancelled at once) in settings.LastDataset.
    void hand_back(InputDataset& input) { handed_back_ = &input; }
    /// Exempts an output from OutputPath.
    void keep_as_typed(const OutputDataset& output) { as_typed_.push_back(&output); }

private:
    void press_ok() final;
    bool ask();
    void fill_in_names();
    std::vector<OutputDataset*> outputs() const;

    std::vector<Handler> proposals_;
    std::vector<const OutputDataset*> as_typed_;
    InputDataset* handed_back_ = nullptr;
};

/// Shows the one form or dialog of this class, made on first use. True if it ended with OK.
template <class T>
bool show() {
    return remembered<T>().show();
}

}  // namespace kovalt::ui
