/*
 * Turns whatever an action throws into a message or memo line and a false result.
 */
#include "ui/guarded.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/error.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "ui/main_memo.h"
#include "ui/progress_dialog.h"

namespace kovalt::ui {
namespace {

// Must be called while an exception is being handled, since it rethrows that exception to sort it
// by type. No value means that no box is due.
std::optional<std::string> message_for_current_exception() {
    const std::string no_memory = "Unable to allocate memory.";
    try {
        throw;
    } catch (const Stopped&) {
        note_run_stopped();
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return no_memory;
    } catch (const std::length_error&) {
        // A container asked for an impossible size counts as short of memory. This handler must
        // precede the one for its base class std::exception.
        return no_memory;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "An unknown error occurred.";
    }
}

}  // namespace

void note_run_stopped() { add_to_main_memo(stopped_run_note()); }

bool guarded(const std::function<void()>& action) noexcept {
    try {
        action();
        return true;
    } catch (...) {
        // The windows are closed before the message box appears.
        CloseWaiting();
        close_progress_dialog();
        user().set_busy(false);
        if (const auto message = message_for_current_exception()) ErrorMessage(*message);
        return false;
    }
}

}  // namespace kovalt::ui
