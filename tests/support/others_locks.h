#pragma once

#include <string>

#include "support/held_save.h"

namespace kovalt::test {

/// The locks that a program takes on a file that it opens for reading: of the whole file (flock, LOCK_SH or LOCK_EX),
/// and of its bytes for reading (F_SETLK for a lock of the process, F_OFD_SETLK for one of the open file); none for 0.
/// With `writing`, the file is opened for writing too, and the lock of its bytes is one for writing.
struct Locks {
    int whole_file = 0, bytes = 0;
    bool writing = false;
};

/// Holds locks on the file at `path`, open for reading, as the other user `which` (support/other_user.h), for its
/// lifetime; or, where it cannot take them, none.
class OthersLock {
public:
    OthersLock(const std::string& path, Locks locks, int which);
    OthersLock(const std::string& path, bool whole_file, int which);

    /// Whether the locks are held.
    bool holds() { return holder_.await_hold(); }

private:
    HeldSave holder_;
};

}  // namespace kovalt::test
