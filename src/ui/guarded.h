#pragma once

#include <functional>

#include "platform/user.h"

namespace kovalt::ui {

/// The default error handler. Runs `action`; if it throws, closes the waiting and progress windows, ends the busy
/// cursor, shows the failure in a message box (STOP: a line in the main window's memo) and returns false. Every slot
/// that can fail goes through here, because no exception may cross Qt's event loop.
bool guarded(const std::function<void()>& action) noexcept;

/// Says in the main window's memo that STOP ended the run, for a run that shows no report then.
void note_run_stopped();

/// `action` as a slot for connect(). A warning about data that the action gives without a report is one box at its end.
inline auto slot(std::function<void()> action) {
    return [action = std::move(action)] {
        const WarningScope action_warnings(WarningScope::Kind::boxes_at_end);
        guarded(action);
    };
}

}  // namespace kovalt::ui
