#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

enum class MessageKind { plain, information, warning, error, confirmation };
/// `no_yes`: Yes and No, with No the default, for a question whose Yes loses something.
enum class Buttons { ok, ok_cancel, yes_no, yes_no_cancel, no_yes };
enum class Answer { ok, cancel, yes, no };

/// A program to start. The arguments reach it as they are; no shell reads them.
struct Launch {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
};

/// What the waiting window shows.
struct WaitingState {
    std::string message;
    bool has_gauge = true;
    /// Else the window comes up only once the run has gone on for a moment.
    bool at_once = true;
};

/// How code that knows no windows reaches the user. The program installs the desktop; tests install a recorder.
/// With nobody installed, messages go to standard error and nothing else happens.
class User {
public:
    virtual ~User() = default;

    virtual Answer message(MessageKind kind, std::string_view text, Buttons buttons);

    /// Opens the waiting window, or updates the one that is open.
    virtual void show_waiting(const WaitingState&) {}
    virtual void close_waiting() {}
    /// For whatever gauges are on the screen: how much of the work is done, and what the computation says of it.
    virtual void show_progress(double /*fraction*/) {}
    virtual void show_progress_line(std::string_view) {}
    /// Lets the windows repaint. True if STOP was pressed since the last call.
    virtual bool poll_stop() { return false; }
    /// Lets the windows repaint, and nothing else.
    virtual void repaint() {}
    virtual void set_busy(bool) {}

    /// Shows a finished report.
    virtual void show_log(const std::string& /*path*/) {}
    /// False if the program could not be started.
    virtual bool launch(const Launch&) { return false; }
    /// Starts a program whose exit status tells whether it did its work, and returns at once: `ended` hears that
    /// status once the program has ended, while the suite goes on. False, and `ended` is never called, if the program
    /// could not be started.
    virtual bool launch_awaited(const Launch& launch, std::function<void(bool succeeded)> ended);
};

User& user();

/// Installs a user for its own lifetime.
class UserScope {
public:
    explicit UserScope(User& user);
    ~UserScope();
    UserScope(const UserScope&) = delete;
    UserScope& operator=(const UserScope&) = delete;

private:
    User* previous_;
};

/// Tells the user something about the data being read that does not stop the work, such as cells that a data file
/// holds beyond those its header announces. While a report is being written, the text is a line of the one begun
/// last, once in that report. Otherwise the WarningScope begun last decides: a box once in it, at once or when it
/// ends, unless a report has taken the text meanwhile; or nothing, while a form is filled in. Outside any scope it is a
/// box at once.
void warn_about_data(std::string_view text);

/// For its lifetime, such as one showing of a form, each warning about data is given once (warn_about_data).
class WarningScope {
public:
    enum class Kind {
        /// A warning that no report takes is a box at once.
        boxes_at_once,
        /// A warning that no report takes by the time the scope ends is a box then. One given before a report
        /// began is a line at that report's end.
        boxes_at_end,
        /// As boxes_at_end, and the reports written within the scope read as one, such as the logs of the lines of
        /// an algebra batch: a warning is a line of the first of them that it reaches.
        one_log,
        /// A form being filled in and checked, whose reactions read the datasets being named: nothing is said,
        /// since the run that follows reads them again and says it once. Within a run, the warning is the run's.
        filling_in,
    };

    explicit WarningScope(Kind kind = Kind::boxes_at_once);
    ~WarningScope();
    WarningScope(const WarningScope&) = delete;
    WarningScope& operator=(const WarningScope&) = delete;

private:
    friend void warn_about_data(std::string_view text);
    friend class ReportInProgress;

    static WarningScope* speaking();
    static void note_given(std::string_view text);

    Kind kind_;
    std::vector<std::string> given_;
    std::vector<std::string> held_;
};

/// For its lifetime, a report being written, which takes the warnings about data as lines through `write`.
class ReportInProgress {
public:
    explicit ReportInProgress(std::function<void(std::string_view line)> write);
    ~ReportInProgress();
    ReportInProgress(const ReportInProgress&) = delete;
    ReportInProgress& operator=(const ReportInProgress&) = delete;

    /// The report is about to be shown: the warnings that the scope holds back for a box become its lines.
    void take_held_warnings();

private:
    friend void warn_about_data(std::string_view text);

    void write(std::string_view text);

    std::function<void(std::string_view)> write_;
    std::vector<std::string> written_;
};

/// For its lifetime, the run of a command: each dataset it saves is noted, and an error box that follows names them,
/// so that a run that fails part way says which datasets it has already replaced. A warning about data that no report
/// takes is a box when the run ends. A run within a run is the outer's.
class RunOfCommand {
public:
    RunOfCommand();
    ~RunOfCommand();
    RunOfCommand(const RunOfCommand&) = delete;
    RunOfCommand& operator=(const RunOfCommand&) = delete;

private:
    bool outermost_;
    std::optional<WarningScope> warnings_;
};

/// A dataset, named as the user named it, was saved whole.
void note_saved_dataset(std::string_view name);
/// What is told of a run that STOP ended: that it was stopped, and within a run of a command the datasets that it
/// saved before, or that it saved none.
std::string stopped_run_note();

// Boxes with OK alone.
void ShowMessage(std::string_view text);
void show_information(std::string_view text);
void show_warning(std::string_view text);
void ErrorMessage(std::string_view text);

/// A warning with OK and Cancel. True if the user cancelled.
bool WarningMessage(std::string_view text);
/// True if the user said Yes.
[[nodiscard]] bool ConfirmMessage(std::string_view text);
/// The same, with No the default.
[[nodiscard]] bool ConfirmMessageDefaultNo(std::string_view text);

}  // namespace kovalt
