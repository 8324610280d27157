#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kovalt {

// A command opens the waiting window with a Waiting; the loops beneath it report with checkpoint() and need not know
// whether one is open. Reporting costs a reading of the clock, so it belongs in outer loops.

enum class Gauge { shown, hidden };
/// When the window comes up: at once, or only once the run has gone on for a moment, so that a short run, as most
/// lines of the command language are, costs no window.
enum class Appears { at_once, after_a_moment };

/// Opens the waiting window, closing an earlier one first.
void ShowWaiting(std::string message, Gauge gauge = Gauge::shown, Appears appears = Appears::at_once);
void CloseWaiting();
void SetWaitingText(std::string message);
void SetWaitingProgress(std::int64_t done, std::int64_t total);

/// Adds a line to the progress window, if the command has opened one.
void report_progress(const std::string& line);

/// Lets the windows repaint. True, once, if STOP was pressed.
[[nodiscard]] bool StopRequested();
/// Lets the windows repaint, STOP unheard, for a wait that does not end early.
void let_windows_paint();
/// Moves the gauge and asks for STOP, for a loop that keeps what it has when stopped.
[[nodiscard]] bool StepWaitingProgress(std::int64_t done, std::int64_t total);

/// Moves the gauge and throws Stopped on STOP, for a loop whose partial result is worthless.
void checkpoint(std::int64_t done, std::int64_t total);
/// The same without moving the gauge.
void checkpoint();

/// The waiting window, open for the lifetime of this object.
class Waiting {
public:
    explicit Waiting(std::string message, Gauge gauge = Gauge::shown, Appears appears = Appears::at_once) {
        ShowWaiting(std::move(message), gauge, appears);
    }
    ~Waiting() { CloseWaiting(); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
};

/// The waiting window says what a run waits for while this object lives. A window that the command has open already
/// gets its own message back afterwards; else one opens, without a gauge, for the lifetime of this object.
class WaitingMessage {
public:
    explicit WaitingMessage(std::string message);
    ~WaitingMessage();
    WaitingMessage(const WaitingMessage&) = delete;
    WaitingMessage& operator=(const WaitingMessage&) = delete;

private:
    /// Empty when this object opened the window.
    std::optional<std::string> former_;
};

/// What `work` returns, with the waiting window open while it runs, so that STOP ends it.
template <class Work>
auto while_waiting(Work&& work, Gauge gauge = Gauge::shown, std::string message = "Calculating ...",
                   Appears appears = Appears::at_once) {
    const Waiting waiting(std::move(message), gauge, appears);
    return work();
}

}  // namespace kovalt
