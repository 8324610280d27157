#pragma once

// A pair's marker: the small file beside the pair's first target that a commit of the pair holds, locked, while it
// replaces the two files, and that records its renames. For the file code of this folder alone.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_calls.h"
#include "platform/place.h"

namespace kovalt::detail {

/// The marker of a pair whose first target is `target` (an absolute path). A name may differ in case only from the one
/// a load asks for, and may be as long as a file name can be, so the marker is named by a hash of it.
std::string marker_of(const std::string& target);
/// The marker of a pair whose first target `path` names, spelt as its commit spells it. None where no folder is known.
std::optional<std::string> marker_for(std::string_view path);
/// The same marker as a load looks for it, at less cost, and spelt otherwise where a folder on the way is a link, with
/// its folder opened once for every later look. A name spelt as on the disk that is no link, and climbs to no parent
/// folder, is beside its marker as it stands.
std::optional<Place> marker_to_look_at(std::string_view path);
/// The same at the cost of opening its folder, where `path` climbs to no parent folder and holds no backslash: right
/// where it is spelt as on the disk and is no link, as a look at its own status tells.
std::optional<Place> marker_if_plain(std::string_view path);

/// What stands at the name of a pair's marker: none; one that a running program holds, as it commits the pair or
/// settles it; one that nobody holds and that could not be settled, or that this user may not read, known by its
/// identity; or something that is no marker, as it is no regular file (`stranger`), which neither a load nor a save
/// goes past. In a folder where only a file's owner, the folder's or the superuser may replace it (the sticky bit), a
/// file left by a user who could not have replaced the pair's files is no commit of the pair: commits of the pair
/// keep their marker at the next name of the marker's chain that holds no such file, and `place` tells which.
///
/// The user who left those files may remove them while such a commit is under way, and then no name before the
/// commit's tells a look to go on. So a commit or hold at a later name of the chain also leaves a pointer, a small
/// file that tells its place, at a name made of the identity of each file that its first target may name meanwhile:
/// the one there when it takes the marker, and the staged one that replaces it. A look that ends at a free name of the
/// chain looks at the pointer of the file now at the first target, and so finds the commit whatever became of the
/// names before it: one look more than the first name alone, where no commit is under way.
struct MarkerState {
    bool present = false, held = false, stranger = false;
    Identity identity;
    int place = 0;

    bool operator==(const MarkerState&) const = default;
};

constexpr MarkerState no_marker{};
constexpr MarkerState held_marker{.present = true, .held = true};

/// What one who could not settle a marker reads of the pair that it records, its two targets, as settling would leave
/// them: the files that hold their contents meanwhile, and an empty name for the first target where settling removes
/// it. None where the marker records nothing known here, and the targets stand as they are.
struct SettledPair {
    std::array<std::string, 2> targets, files;
};
using SettledFiles = std::optional<SettledPair>;

/// Whether a reader's name of a file is the target that a marker's record names. Two names that differ in case only
/// share a marker and name two files, unless the reader's finds none and so would find the target once it is settled.
bool names_target(std::string_view name, const std::string& target);

/// Finishes the commit that a marker records, unless the program that holds it is still at work. What stands at its
/// name afterwards. Where it stays unsettled, as in a folder that this user may not change, `unsettled` tells what a
/// reader reads meanwhile. `found` becomes true if there was a marker. A marker is written by whoever may write its
/// folder, so one whose record names anything but files of the pair beside it, or files that its owner could not
/// change, is no commit of the pair: nothing is done to it or to what it names, and a reader reads the targets. So is
/// one that others may write, that has other links, or that holds anything but a record of a version known here.
/// Anyone who may read a marker may lock it for reading, which keeps a settle's locks out: one of this user's that only
/// such locks hold is taken over, by a new marker locked from the start that holds the same record and takes its name
/// in one exchange, where the file system exchanges names. `first_target` is the pair's first target, where known.
MarkerState settle_marker(const Place& marker, SettledFiles* unsettled = nullptr, bool* found = nullptr,
                          std::string_view first_target = {});
/// What stands at a marker's name, changing nothing. `first_file`, where given, is the identity of the file open as
/// the first target, whose pointer the look follows; else that of the file that the first target names.
MarkerState look_at_marker(const Place& marker, std::string_view first_target = {},
                           const Identity* first_file = nullptr);
/// The name at `place` of a marker's chain (see MarkerState).
Place name_in_chain(const Place& marker, int place);
/// The place of a name of a marker's chain in it.
int place_in_chain(const std::string& name);
/// The name of the pointer that a commit or hold at a later name of the chain of `marker` leaves for the file of the
/// identity `first` at its first target (see MarkerState).
Place pointer_in_chain(const Place& marker, const Identity& first);
/// Leaves, for a commit or hold at `held_as`, a name of the chain of `marker`, the pointer of the file of the identity
/// `first`, and adds its name to `pointers`. Nothing at the chain's first name. A FileError for `doing` the pair
/// whose first target is `first_target` where another user's file stands at the pointer's name.
void leave_pointer(const Place& marker, const Place& held_as, const Identity& first, std::string_view doing,
                   std::string_view first_target, std::vector<Place>& pointers);
/// The place that a pointer tells, if it is one.
std::optional<int> pointer_place(const Place& pointer);
/// Removes the pointers that a commit or hold left, before its marker.
void drop_pointers(std::vector<Place>& pointers);
/// Waits while a running program holds the marker, and settles it once nobody does, as settle_marker. What stands at
/// its name then. `waited` becomes true if there was a commit to wait for.
MarkerState await_marker(const Place& marker, std::string_view first_target, bool& waited,
                         SettledFiles* unsettled = nullptr);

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

/// Takes the marker of a pair whose first target is `first_target` for this program: an empty file at its name, held
/// locked. While another program holds the marker, this waits as open_pair does, and one whose program has ended is
/// settled first; no marker that a running program holds is ever replaced. Once taken, nobody else removes it. What
/// keeps it from being taken, as a folder that this user may not write, another user's save that did not end, or
/// something at its name that is no marker, is told in a FileError that names `first_target` and what to do.
/// `marker` becomes the name of its chain at which it was taken, and `pointers` the pointers that it left there.
/// A writer proves that it lives by a write lock on its marker, which only one who may write the marker can take, and
/// which a new marker has before its name shows it, so that anyone's lock for reading, or lock of the whole file, on a
/// marker holds nobody. A marker of this user's that a save cut short left, and that others' locks for reading keep a
/// settle out of, is taken over and settled (see settle_marker); where it cannot be, as where it is another user's,
/// those locks hold the save a few seconds at most, and a RefusedWrite names the marker and whose locks they are. STOP
/// while it waits ends it as refuse_after_stop does. Its failures tell of `step`.
Descriptor take_marker(Place& marker, std::string_view first_target, std::vector<Place>& pointers,
                       const PairStep& step = {});
/// Throws the RefusedWrite of `step` on the pair whose first target is `first_target`, where another folder, or a link,
/// took the place of the folder `folder` between the look at it and the step.
[[noreturn]] void refuse_replaced_folder(const std::string& folder, std::string_view first_target,
                                         const PairStep& step);
/// Throws the StoppedWaiting of `step` on the pair whose first target is `first_target`, which tells that it was not
/// saved, renamed or removed.
[[noreturn]] void refuse_after_stop(std::string_view first_target, const PairStep& step);

/// The names of the files that a marker which could not be settled names, or none if it could not be read.
std::optional<std::vector<std::string>> files_named_by(const Place& marker);

/// Throws the FileError of what stands at a marker's name and is no marker, for `doing` ("open file", "save") the pair
/// whose first target is `first_target`.
[[noreturn]] void refuse_stranger(const Place& marker, std::string_view doing, std::string_view first_target);

/// Calls the reader's test seam at `step` (see pair_reading_seam).
void reach_reading_step(int step);

}  // namespace kovalt::detail
