#pragma once

// A pair's marker: the small file beside the pair's first target that a commit of the pair holds, locked, while it
// replaces the two files, and that records its renames. For the file code of this folder alone.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_calls.h"
#include "platform/marker_look.h"
#include "platform/place.h"

namespace kovalt::detail {

/// Leaves, for a commit or hold at `held_as`, a name of the chain of `marker`, the pointer of the file of the identity
/// `first`, and adds its name to `pointers`. Nothing at the chain's first name. A FileError for `doing` the pair
/// whose first target is `first_target` where another user's file stands at the pointer's name.
void leave_pointer(const Place& marker, const Place& held_as, const Identity& first, std::string_view doing,
                   std::string_view first_target, std::vector<Place>& pointers);
/// Removes the pointers that a commit or hold left, before its marker.
void drop_pointers(std::vector<Place>& pointers);
/// Waits while a running program holds the marker, and settles it once nobody does, as settle_marker. What stands at
/// its name then. `waited` becomes true if there was a commit to wait for. Whoever may write the folder may hold a
/// file at the marker's name locked, as a writer does, for as long as they like: one that no program of this user
/// holds is waited for a few seconds at most, as long as a commit takes, and then it is returned as held, and
/// `others_hold`, where given, becomes its status.
MarkerState await_marker(const Place& marker, const FirstTarget& first, bool& waited, SettledFiles* unsettled = nullptr,
                         std::optional<struct stat>* others_hold = nullptr);

/// A marker that this program holds for a PairHold, and the descriptor that holds it.
struct MarkerHeldHere {
    Place marker;
    int file = -1;
    /// The pointers that the hold and its commits left (see MarkerState).
    std::vector<Place> pointers;
};

std::vector<MarkerHeldHere>& markers_held_here();
/// The descriptor by which this program holds the marker for a PairHold, at any name of its chain, or -1; `held_as`,
/// if given, becomes the name at which it is held. A load may spell the marker's path otherwise (marker_to_look_at),
/// through a link to a folder, so a marker is also known by its identity.
int held_here(const Place& marker, Place* held_as = nullptr);

/// A step on a pair that takes its marker, as its failures tell of it: what it does ("save", "rename" or "remove"), and
/// the file that it acts on where that is not the pair's first target, as a rename's old name where it holds the pair
/// of its new one.
struct PairStep {
    std::string_view doing = "save";
    std::string_view acting_on;
};

/// Takes the marker of a pair whose first target is `first` for this program: an empty file at its name, held
/// locked. While another program holds the marker, this waits as open_pair_at does, and one whose program has ended is
/// settled first; no marker that a running program holds is ever replaced. Once taken, nobody else removes it. What
/// keeps it from being taken, as a folder that this user may not write, another user's save that did not end, or
/// something at its name that is no marker, is told in a FileError that names `first` and what to do.
/// `marker` becomes the name of its chain at which it was taken, and `pointers` the pointers that it left there.
/// A writer proves that it lives by a write lock on its marker, which only one who may write the marker can take, and
/// which a new marker has before its name shows it, so that anyone's lock for reading, or lock of the whole file, on a
/// marker holds nobody. A marker of this user's that a save cut short left, and that others' locks for reading keep a
/// settle out of, is taken over and settled (see settle_marker); where it cannot be, as where it is another user's,
/// those locks hold the save a few seconds at most, and a RefusedWrite names the marker and whose locks they are. STOP
/// while it waits ends it as refuse_after_stop does. Its failures tell of `step`.
Descriptor take_marker(Place& marker, const FirstTarget& first, std::vector<Place>& pointers,
                       const PairStep& step = {});
/// Throws the RefusedWrite of `step` on the pair whose first target is `first_target`, where a writer's lock that no
/// program of this user holds has kept the marker at `marker`, of the status `status`, out of reach (await_marker).
[[noreturn]] void refuse_held_by_others(const Place& marker, const struct stat& status, std::string_view first_target,
                                        const PairStep& step);
/// Throws the RefusedWrite of `step` on the pair whose first target is `first_target`, where another folder, or a link,
/// took the place of the folder `folder` between the look at it and the step.
[[noreturn]] void refuse_replaced_folder(const std::string& folder, std::string_view first_target,
                                         const PairStep& step);
/// Throws the StoppedWaiting of `step` on the pair whose first target is `first_target`, which tells that it was not
/// saved, renamed or removed.
[[noreturn]] void refuse_after_stop(std::string_view first_target, const PairStep& step);

/// Throws the FileError of what stands at a marker's name and is no marker, for `doing` ("open file", "save") the pair
/// whose first target is `first_target`.
[[noreturn]] void refuse_stranger(const Place& marker, std::string_view doing, std::string_view first_target);

/// Calls the reader's test seam at `step` (see pair_reading_seam).
void reach_reading_step(int step);

}  // namespace kovalt::detail
