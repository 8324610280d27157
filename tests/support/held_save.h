#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include <sys/types.h>

#include "platform/file.h"
#include "platform/pair_commit.h"
#include "platform/pair_reading.h"

namespace kovalt::test {

/// How a test copies the folder of a pair away and back (copy_away_and_back) before each of two looks at the pair: not
/// at all; anew each time; or anew, and then into the identities that the files had before the first copy. The file
/// system gives the next file it makes an identity that is free again, so a copy made once the originals of an earlier
/// copy are gone may have theirs, the marker's and a staged file's included.
enum class Copies { none, anew, into_former_identities };
std::string copying_in_words(Copies copies);

/// The device and inode of each file in the current folder, by name.
using Identities = std::map<std::string, std::pair<std::uint64_t, std::uint64_t>>;
Identities identities_of_files();
/// Copies the current folder away and back as copy_away_and_back does, and then, as though the file system had given
/// each copy the identity that the file of its name had in `former`, puts the copy's identity in place of that one
/// wherever the markers of pairs record it.
void copy_away_and_back_into(const Identities& former);

/// Sets the reading seam for its lifetime.
class ReadingSeam {
public:
    explicit ReadingSeam(void (*seam)(int)) { pair_reading_seam = seam; }
    ~ReadingSeam() { pair_reading_seam = nullptr; }
    ReadingSeam(const ReadingSeam&) = delete;
    ReadingSeam& operator=(const ReadingSeam&) = delete;
};

/// Runs `work` in a child process that ends, as a killed program would, when it reaches `step` of commit_pair_seam for
/// the `count`th time. False if it never did.
bool killed_at_step(int step, const std::function<void()>& work, int count = 1);

/// What a drive that has run out of room fails with ENOSPC: syncs of folders (fsync; a file's data is synced by
/// fdatasync, which goes on), and removals, by a path or at a folder's handle, of files of a name.
struct Failing {
    bool folder_syncs = false;
    std::string removals_of;
};

/// From `step` of commit_pair_seam on, the calls of `failing` fail in this process: for one that ends with the test, as
/// on_drive_without_modes_anew starts.
void fail_from_step(int step, const Failing& failing);
/// Runs `work` in a child process in which, from `step` of commit_pair_seam on, the calls of `failing` fail, and
/// returns what `work` returns, or the message of what it threw, or "never reached" where the work did not reach the
/// step. The seam's step 14 is the first marker taken.
std::string failing_from_step(int step, const Failing& failing, const std::function<std::string()>& work);

/// A save that another program makes while this one works: a child process runs it and holds at the given steps of
/// its commit (those of commit_pair_seam), and of its reading (those of pair_reading_seam), as a slow disk or a slowed
/// rename would hold it, each time until released.
class HeldSave {
public:
    /// Starts the child and returns at once.
    HeldSave(std::initializer_list<int> steps, const std::function<void()>& save,
             std::initializer_list<int> reading_steps = {});
    /// Kills a child that has not ended.
    ~HeldSave();
    HeldSave(const HeldSave&) = delete;
    HeldSave& operator=(const HeldSave&) = delete;

    /// Returns once the child holds at its next step. False if it ended first.
    bool await_hold();
    /// Lets the child go on from the step where it holds.
    void release();
    /// Waits for the child to end. True if its save was complete.
    bool finished();
    /// Ends the child as a killed program ends.
    void kill();

private:
    pid_t child_ = -1;
    int held_ = -1, kept_ = -1, go_on_ = -1;
};

/// Within the child of a HeldSave, from a seam of the test's own or where the other program of a test holds what it
/// has made so far: holds there as at one of the given steps, until released.
void hold_here();

/// While it lasts, lets a held save go on at this program's first look at the commit or hold that the save has made,
/// and counts the looks.
class ReleasedAtFirstLook {
public:
    explicit ReleasedAtFirstLook(HeldSave& save);
    ~ReleasedAtFirstLook();
    ReleasedAtFirstLook(const ReleasedAtFirstLook&) = delete;
    ReleasedAtFirstLook& operator=(const ReleasedAtFirstLook&) = delete;

    int looks() const;
};

}  // namespace kovalt::test
