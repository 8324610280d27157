#pragma once

#include <string_view>

#include "platform/file.h"

namespace kovalt {

/// Held from construction to its end over a small file that several programs of one user read, merge their own
/// changes into and replace (the settings, the registry, the recent folders), so that they do so one after another
/// and none replaces the file from a copy that another's change has outdated. The lock is the file beside it with
/// ".lock" after its name, which stays in place; a killed program's hold ends with it. Taking it waits a few seconds at
/// most: a program that holds it longer is stuck, and is passed over rather than keep this one waiting for ever. Where
/// no lock can be taken, as in a folder that refuses files, it holds nothing, and the replace then says why.
class UpdateLock {
public:
    explicit UpdateLock(std::string_view path);
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

    bool held() const { return file_.is_open(); }

private:
    Descriptor file_;
};

/// Locks an open file or folder (flock, exclusive), waiting a few seconds at most for another program's lock, as
/// UpdateLock does. False where it could not.
bool lock_briefly(int descriptor);

/// For tests: called at 1 when another program holds the lock, before this one waits for it, and at 2 once this one
/// holds it.
extern void (*update_lock_seam)(int step);

}  // namespace kovalt
