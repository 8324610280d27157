#pragma once

#include <functional>

namespace kovalt::ui {

/// The default error handler. Runs `action`; if it throws, closes the waiting and progress windows, ends the busy
/// cursor, shows the failure in a message box (STOP: none) and returns false. Every slot that can fail goes through
/// here, because no exception may cross Qt's event loop.
bool guarded(const std::function<void()>& action) noexcept;

/// `action` as a slot for connect().
inline auto slot(std::function<void()> action) {
    return [action = std::move(action)] { guarded(action); };
}

}  // namespace kovalt::ui
