#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/user.h"
#include "ui/pickers.h"

class QDialog;
class QWidget;

namespace kovalt::ui {

class TWaitingForm;

enum class Pick { file_to_open, files_to_open, file_to_save, folder };

struct Picked {
    /// Empty if cancelled.
    std::vector<std::string> paths;
    int type = 0;
};

/// The person at the screen. For its lifetime it is the user(); make one after the QApplication. Everything that waits
/// for an answer is one of its virtual functions, so that tests can put a script in the person's place.
/// What it shows in the midst of a computation, it shows with Qt's painting, which can leave the upper halves of the
/// vector registers in use; the functions that a computation calls clear them before they return to it.
class Desktop : public User {
public:
    Desktop();
    /// Destroys the remembered forms and the modeless windows.
    ~Desktop() override;

    Answer message(MessageKind kind, std::string_view text, Buttons buttons) override;
    virtual Picked pick(Pick what, const FilePicker& picker);
    virtual std::optional<std::string> input(std::string_view title, std::string_view prompt, std::string_view text);
    /// Shows a window and returns when it has closed.
    virtual void run_modal(QDialog& window);

    void show_waiting(const WaitingState& state) override;
    void close_waiting() override;
    void show_progress(double fraction) override;
    void show_progress_line(std::string_view line) override;
    bool poll_stop() override;
    void repaint() override;
    void set_busy(bool busy) override;

    /// In the configured text editor if that exists, else in our own viewer, beside a viewer that its command opened.
    void show_log(const std::string& path) override;
    /// Shows a viewer that belongs to a report beside it: the report last shown, and the one that comes next if its
    /// command has yet to show it.
    virtual void show_beside_report(QWidget& viewer);
    /// The runs of one showing of a form, as a dialog that comes back after an error, leave one report window between
    /// them: the report of a run that follows one that asked again takes the window of that run's report. A run is
    /// begun and ended in a showing that is begun and ended.
    void begin_showing();
    void begin_run();
    void end_run(bool asks_again);
    void end_showing();
    bool launch(const Launch& launch) override;
    /// Looks in on the program a few times a second, so the windows never freeze while it runs.
    bool launch_awaited(const Launch& launch, std::function<void(bool succeeded)> ended) override;

protected:
    /// Null while it is closed, and while it waits for its moment to come up.
    TWaitingForm* waiting_window() const { return waiting_.get(); }
    /// Brings up at once a waiting window that waits for its moment.
    void bring_up_waiting();

private:
    std::unique_ptr<TWaitingForm> waiting_;
    /// What a window that is yet to come up is to show, and since when it is wanted.
    std::optional<WaitingState> pending_;
    std::chrono::steady_clock::time_point pending_since_;
    struct Reports;
    std::unique_ptr<Reports> reports_;
    struct Awaited;
    std::unique_ptr<Awaited> awaited_;
    bool busy_ = false;
    UserScope scope_{*this};
};

/// Throws Error if the user() is no Desktop.
Desktop& desktop();

/// Shows a window modally; use this in place of exec(). True if it was accepted.
bool show_modal(QDialog& window);
/// Opens a modeless window, which is deleted when it closes and does not keep the program running.
void open_window(std::unique_ptr<QWidget> window, const std::function<void(QWidget&)>& place = {});
/// Shows a modeless window that its owner keeps, in front of the others and wholly on the screen.
void bring_to_front(QWidget& window);
/// What Desktop::show_beside_report does, for the desktop installed.
void show_beside_report(QWidget& viewer);

/// The window over which a box belongs, or null.
QWidget* front_window();
/// Lets the windows paint, and clears the vector registers after them. Input stays queued.
void repaint_windows();

}  // namespace kovalt::ui
