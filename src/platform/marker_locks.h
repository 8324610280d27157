#pragma once

// The locks on a pair's marker: a writer's, by which a commit or hold proves that it lives, and a settle's, by which
// one who finishes a commit cut short keeps others off meanwhile; how a marker is made already locked; and who holds
// a lock that keeps a settle out. For the file code of this folder alone.
//
// Anyone who may read a marker may lock it for reading, or lock the whole file, and no lock of this code is a lock for
// reading: so a lock that another program holds tells a writer or a settle, unless it is only for reading, which
// holds nobody that may write the marker.

#include <string>

#include <sys/stat.h>

#include "platform/descriptor.h"
#include "platform/place.h"

namespace kovalt::detail {

/// Whether a writer holds the marker open as `file`: a write lock conflicts with a test for reading, and no read lock
/// does. Where the file system has no such locks, a lock of the whole file stands in for it.
bool writer_holds(int file);

enum class Taken { yes, by_writer, by_reader, failed };

/// Takes a writer's lock of the marker open for writing as `file`, unless a writer holds it or another program's lock
/// for reading keeps it out. `failed` leaves errno as the system's reason.
Taken lock_as_writer(int file);

enum class SettleLock { locked, by_writer, kept_out };

/// Locks a marker that a settle looks at, so that no writer takes it and no other settle acts on it meanwhile: by a
/// writer's lock where this user may write it; and where another program's lock for reading keeps that out, or this
/// user may only read it, by a lock of the whole file, by which this user's settles exclude each other. Where that is
/// held too, the marker is kept out of reach.
SettleLock lock_to_settle(int file, bool writable);

/// Takes, on the marker open as `file`, a lock for reading and a shared lock of the whole file, which succeed only
/// where nobody holds it to write or to settle it, and keep anyone from doing so until `file` is closed. False, with
/// what was taken let go, where someone holds it so.
bool hold_against_settles(int file);

/// A new file at `place` of the mode `mode`, open for reading and writing and held by a writer's lock from before any
/// name shows it, where the file system allows: made without a name in the place's folder and linked into place, or
/// made at a hidden name of this program's beside it and linked or moved there, in either case only where nothing
/// stands there. Elsewhere, as on a drive without links, it is made at its name and locked at once, and another
/// program may open it in between. Not open, with errno, where something stands at `place` (EEXIST), where another
/// program's lock kept the writer's lock out of a file made at a name (EAGAIN), or where no file could be made there.
Descriptor locked_anew(const Place& place, mode_t mode);

/// Whose programs hold locks on the file with the status `status`, in words for a message: "user pat", "users pat and
/// lee", or "another program" where the system does not tell, as for a lock of an open file of another user's
/// process, which names no process in the system's list of locks.
std::string lock_holders(const struct stat& status);

/// Whether a program of this user holds a lock on the file with the status `status`, as far as the system shows this
/// user's programs' open files; and a writer's lock on a file of this user's that only its owner may write, where a
/// program of this user's that has made itself undumpable, which shows its open files only to the superuser and whose
/// status tells whose it is, runs.
bool locked_by_this_user(const struct stat& status);

/// Who holds the writer's lock on a marker of the status `status` that no program of this user holds, in words for a
/// message, as lock_holders names them: where the system does not tell, the marker's owner, where only its owner may
/// open it for writing, or else a program of another user or another machine.
std::string writer_lock_holders(const struct stat& status);

}  // namespace kovalt::detail
