#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "driver/poll_gaps.h"
#include "driver/script.h"
#include "driver/transcript.h"
#include "ui/desktop.h"

class QTimer;

namespace kovalt {
class Application;
}

namespace kovalt::test {

class MemoLines;
class WindowStack;

/// Starts the suite without a screen and plays scripts on its real windows; docs/driver.md describes them.
///
/// There is no event loop. A modal window is "run" by playing the script's next lines until the window has closed, so
/// forms nest, and come back, as they do for a person.
class ScriptedUser final : public ui::Desktop {
public:
    using Witness = std::function<void(Seen, std::string_view)>;

    /// The current folder stays current.
    explicit ScriptedUser(Witness witness);
    ~ScriptedUser() override;

    /// Plays the lines, after calling `first` if there is one. Throws ScriptError, with all forms closed, at a line
    /// that cannot be played.
    void play(std::string_view script, const std::function<void()>& first = {});
    /// STOP is pressed as soon as a run polls for it while a waiting window is open, or is to come up once the run
    /// has gone on for a moment, which it then does at once. A run that polls without one is sent Escape on its form,
    /// and STOP if it opens a waiting window before its line ends.
    void press_stop() { wants_to_stop_ = true; }

    Answer message(MessageKind kind, std::string_view text, Buttons buttons) override;
    ui::Picked pick(ui::Pick what, const ui::FilePicker& picker) override;
    std::optional<std::string> input(std::string_view title, std::string_view prompt, std::string_view text) override;
    void run_modal(QDialog& window) override;
    bool poll_stop() override;
    void show_waiting(const WaitingState& state) override;
    void close_waiting() override;
    void show_log(const std::string& path) override;
    bool launch(const Launch& launch) override;
    /// Recorded as a launch, which succeeds.
    bool launch_awaited(const Launch& launch, std::function<void(bool succeeded)> ended) override;

private:
    void play_next_line();
    void perform(const ScriptLine& line);
    /// Ends the script. Nothing is thrown, because the suite and Qt lie between here and play().
    void fail(std::string_view reason);

    /// A dialog that Qt opens by itself waits in an event loop, which nobody else would end.
    void attend_to_unannounced_dialog();

    void command(const std::string& handler);
    void algebra(const std::string& line);
    void set(const std::string& assignment);
    void cell(const std::string& assignment);
    void click(const std::string& name);
    void double_click(const std::string& name);
    void select(const std::string& what);
    void get(const std::string& name);
    void pick_node(const std::string& what);
    void drag(const std::string& what);
    void ok();
    void shot(const std::string& file);
    /// A picker that a run or an algebra line opens with no answer waiting takes the `choose` lines that come next.
    void play_choices_given_after();

    QWidget& topmost() const;
    /// The topmost window unless that is the main one.
    QWidget& open_form() const;
    QWidget& control(const std::string& name) const;

    Witness witness_;
    std::deque<ScriptLine> lines_;
    ScriptLine playing_;
    std::optional<std::string> failure_;
    std::deque<std::string> choices_;
    std::deque<std::string> answers_;
    bool wants_to_stop_ = false;
    /// A run has polled since STOP was wanted, and Escape has been pressed for it.
    bool run_polled_ = false;
    std::vector<QDialog*> modal_windows_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<WindowStack> modeless_windows_;
    std::unique_ptr<MemoLines> memo_lines_;
    std::unique_ptr<QTimer> lookout_;
    PollGaps poll_gaps_;
};

}  // namespace kovalt::test
