#include "platform/update_lock.h"

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "platform/error.h"
#include "platform/file_calls.h"
#include "platform/link_rule.h"
#include "platform/marker_locks.h"
#include "platform/paths.h"
#include "platform/progress.h"

namespace kovalt {

void (*update_lock_seam)(int step) = nullptr;

namespace {

/// A read, a merge and a replace of a few kilobytes take milliseconds; much longer is a program that no longer runs on.
constexpr auto longest_wait = std::chrono::seconds(5);
constexpr auto poll_interval = std::chrono::milliseconds(5);

void pass_seam(int step) {
    if (update_lock_seam != nullptr) update_lock_seam(step);
}

}  // namespace

bool lock_briefly(int descriptor) {
    const auto given_up = std::chrono::steady_clock::now() + longest_wait;
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= given_up) return false;
        let_windows_paint();  // the waiting window that says for whom
        std::this_thread::sleep_for(poll_interval);
    }
    return true;
}

UpdateLock::UpdateLock(std::string_view path) {
    const std::string target = resolve_path(path);
    if (const std::string folder = folder_of(target); !folder.empty()) {
        [[maybe_unused]] const bool made = create_folders(folder);  // as the first replace would
    }
    // Opened as the file itself is written, so that no link of another user's at the lock's name leads it elsewhere.
    Descriptor file;
    try {
        file = detail::open_to_write_in_place(target + ".lock", 0);
    } catch (const FileError&) {
        return;
    }
    if (flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return;
        pass_seam(1);
        // Anyone who may read the lock may hold it, another user too: the user hears what waits, and for whom.
        struct stat status {};
        const std::string holders =
            fstat(file.number(), &status) == 0 ? detail::lock_holders(status) : std::string("another program");
        const WaitingMessage window(
            fmt::format("Waiting for {} to let go of {}, which keeps two programs from "
                        "changing {} at once (a few seconds at most) ...",
                        holders, target + ".lock", target));
        if (!lock_briefly(file.number())) return;
    }
    file_ = std::move(file);
    pass_seam(2);
}

}  // namespace kovalt
