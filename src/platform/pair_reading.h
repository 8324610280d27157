#pragma once

// The two files of a pair read as one commit of the pair left them.

#include <string>
#include <string_view>

#include "platform/file.h"

namespace kovalt {

/// The two files of a pair that commit_pair replaces, open for reading as one commit left them, never one file of
/// a commit with the other of another. A commit of the pair that another program is making is waited for, with the
/// waiting window open, which STOP ends by throwing Stopped; one whose program has ended is finished first, as by
/// complete_interrupted_pair; and one that begins while the files are opened has them opened again. A commit left half
/// done that cannot be finished here, as in a folder that this user may not change, is read as finishing it would leave
/// it, with nothing changed. `open` opens each file; what it throws stands unless a commit came meanwhile. With no
/// commit under way this costs a look at the marker's name and one at the pointer that a commit at a later name of its
/// chain would have left for the first file.
struct InputPair {
    InputFile first, second;
};
/// The pair is the one that a look has found (look_at_dataset, look_to_save), at the places `first` and `second`: the
/// files are opened there, through no link at their names, and the marker is looked at beside the first, in the folder
/// that the look opened. Messages name the files as the places do.
InputPair open_pair_at(const Place& first, const Place& second, InputFile (*open)(const Place&) = &InputFile::at);
/// For tests: called by open_pair_at at 1, when the first file is open and the second not yet, and at 2 each time it
/// looks again at a commit that another program is making.
extern void (*pair_reading_seam)(int step);

}  // namespace kovalt
