#pragma once

#include <functional>
#include <initializer_list>

#include <sys/types.h>

#include "platform/file.h"
#include "platform/pair_commit.h"
#include "platform/pair_reading.h"

namespace kovalt::test {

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
