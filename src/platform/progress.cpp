/*
 * Keeps the text of the single waiting window and the share of work done, and passes both to
 * user(). The setters only change this state; StopRequested shows it and asks for STOP, at most
 * once in 40 ms, so a loop may report far more often. Nothing here takes a lock, so one thread at
 * a time may use it.
 */
#include "platform/progress.h"

#include <chrono>
#include <optional>

#include "platform/error.h"
#include "platform/user.h"

namespace kovalt {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto poll_interval = std::chrono::milliseconds(40);

std::optional<WaitingState> waiting;
double fraction = 0;
Clock::time_point next_poll;

}  // namespace

void ShowWaiting(std::string message, Gauge gauge, Appears appears) {
    CloseWaiting();
    waiting = WaitingState{std::move(message), gauge == Gauge::shown, appears == Appears::at_once};
    fraction = 0;
    // An empty time point lies in the past, so the first StopRequested after opening polls at
    // once.
    next_poll = {};
    user().show_waiting(*waiting);
}

void CloseWaiting() {
    if (!waiting) return;
    waiting.reset();
    user().close_waiting();
}

WaitingMessage::WaitingMessage(std::string message) {
    if (!waiting) {
        ShowWaiting(std::move(message), Gauge::hidden);
        return;
    }
    // A filled former_ also tells the destructor that the window was open before, so it restores
    // the text instead of closing.
    former_ = std::exchange(waiting->message, std::move(message));
    user().show_waiting(*waiting);
}

WaitingMessage::~WaitingMessage() {
    if (!former_) {
        CloseWaiting();
    } else if (waiting) {
        waiting->message = std::move(*former_);
        user().show_waiting(*waiting);
    }
}

void SetWaitingText(std::string message) {
    if (waiting) waiting->message = std::move(message);
}

void SetWaitingProgress(std::int64_t done, std::int64_t total) {
    // 30 of 120 gives 0.25; a total of 0 keeps the last value and avoids a division by zero.
    if (total > 0) fraction = static_cast<double>(done) / static_cast<double>(total);
}

void report_progress(const std::string& line) { user().show_progress_line(line); }

bool StopRequested() {
    const auto now = Clock::now();
    if (now < next_poll) return false;
    next_poll = now + poll_interval;
    if (waiting) user().show_waiting(*waiting);
    user().show_progress(fraction);
    return user().poll_stop();
}

void let_windows_paint() {
    // Separate from next_poll, so painting here never delays the next question for STOP.
    static Clock::time_point next_paint;
    const auto now = Clock::now();
    if (now < next_paint) return;
    next_paint = now + poll_interval;
    user().repaint();
}

bool StepWaitingProgress(std::int64_t done, std::int64_t total) {
    SetWaitingProgress(done, total);
    return StopRequested();
}

void checkpoint(std::int64_t done, std::int64_t total) {
    SetWaitingProgress(done, total);
    checkpoint();
}

void checkpoint() {
    if (StopRequested()) throw Stopped();
}

}  // namespace kovalt
