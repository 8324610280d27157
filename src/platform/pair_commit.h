#pragma once

// Two files replaced as one pair, such as a dataset's header and data, and a hold of a pair for a save that reads it
// and writes it back.

#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/place.h"

namespace kovalt {

/// Replaces both targets or neither, also when the program is killed or the power fails on the way: a small marker
/// beside the first target, named after it, lists the renames while they are made, and the next look at the first
/// target (complete_interrupted_pair) or the next write in its folder finishes them, or undoes them, also in a copy
/// of the folder. While another program commits the pair or holds it (PairHold), the commit waits as open_pair_at does,
/// so that one commit follows the other whole.
void commit_pair(StagedFile& first, StagedFile& second);
/// Commits a file that stands alone, such as a dataset in one file, once no other program holds it (PairHold), so
/// that a save that reads the file and writes it back goes whole before or after this one.
void commit_held(StagedFile& file);
/// What remove_pair did: whether it removed a file, and whether the folder then took the removal to the disk.
struct Removal {
    bool removed = false;
    /// False where the folder could not be synced once the files were gone (as on a full disk): they are removed,
    /// though the removal may not last through a power cut.
    bool lasting = true;

    operator bool() const { return removed; }  // NOLINT: read as whether it removed anything
};

/// A Delete's or a Rename's one look at a name of a pair, `path`: the name itself, not what a link there leads to, in
/// its folder as the look opened it under the link rule, where every later step on it acts; words name it as
/// resolve_path spells `path`. Refuses to `doing` (remove, rename) it where another user's link stands in place of a
/// folder on the way. Another folder or a link put at the folder's path, or at a folder's on the way, after the walk
/// changes nothing of where the steps act. Not open where no folder stands there.
Place look_at_name(std::string_view path, std::string_view doing);
/// The same for a rename's new name, whose last part keeps the letters that `path` spells it in, also where a drive
/// that ignores case lists the file there in others.
Place look_at_new_name(std::string_view path);
/// Whether `path`, as a look at it spells it (look_at_name, or look_at_new_name where `new_name`), names a file in the
/// folder where look_at_name spells `looked`.
bool spelt_in_one_folder(std::string_view looked, std::string_view path, bool new_name = false);
/// The look at `path`, a name spelt in the folder of the name that `looked` looked at (spelt_in_one_folder), taken in
/// the folder that that look opened, with no walk of its own: for a pair's second name, or a rename's new name beside
/// its old one, so that no folder moved or exchanged between two walks splits a step between two folders. Spelt and
/// named as look_at_name, or look_at_new_name where `new_name`, would.
Place look_beside(const Place& looked, std::string_view path, bool new_name = false);
/// Refuses to `doing` (save, read, remove, rename) the pair whose first target `first` names, as words name it, where
/// its two names, looked at one after the other, are spelt in one folder but their looks opened two: another folder
/// took the first one's name between the looks, and the pair would be split between them.
void require_one_folder(const Place& first, const Place& second, std::string_view doing);
/// Removes both files of a pair, at the places of their names (look_at_name), or, where the program is killed on the
/// way, leaves their removal to the next look at the pair, which finishes it, so that the pair is whole or gone. It
/// first waits as commit_pair does while another program commits the pair or holds it, and finishes a commit of it left
/// half done. A link is removed, not its file. Nothing removed if neither file was there; not lasting where the folder
/// could not be synced once the files were gone. Throws FileError where one is a folder or cannot be removed: with
/// nothing removed and nothing recorded where this user may not remove either. Finishing a removal removes only the
/// files that it found, and keeps any put back since. Its wait ends as a commit's does, in words of a removal: a
/// RefusedWrite where others' locks keep the marker out, a StoppedWaiting at STOP.
Removal remove_pair(const Place& first, const Place& second);
/// Moves a pair, from the places of its names (look_at_name) to those of names that nothing has yet, so that a kill at
/// any moment leaves the pair whole under its old names or its new ones, or under both: holds both pairs, finishes a
/// commit of the old one left half done, puts the files in place under the new names by one commit_pair, as second
/// links where one file system holds both names and as copies where not, and then removes the old pair as remove_pair
/// does. New names that differ from the old in letter case alone are given to the files in turn, as the marker records,
/// so that the next look at the pair finishes a rename cut short. Throws FileError, with the old pair in place and no
/// new one, where it cannot be moved, as where the old pair may not be removed, or where the drive fails the folder's
/// sync or the old data file's removal on the way; its waits end as remove_pair's do, in words of a rename of the old
/// pair.
void rename_pair(const Place& from_first, const Place& from_second, const Place& to_first, const Place& to_second);
/// Holds the pair whose first target is at `first`, where a save's look found it (look_to_save), from construction
/// to its end, for a save that reads the pair and writes it back: another program's commit_pair of it, and its
/// open_pair_at, wait meanwhile, while this program's own open_pair_at and commit_pair of it go on at once. The marker
/// is taken beside the first target, in the folder that the look opened. Taking it waits as commit_pair does. A hold on
/// a pair that this program holds already does nothing more. If the program is killed, the next look at the pair ends
/// the hold. What keeps it from being taken is told as a failure to save the pair, named as `first` names it. STOP
/// while it waits ends it in a StoppedWaiting, which tells so.
class PairHold {
public:
    explicit PairHold(const Place& first);
    /// The same for the pair whose first target is at `first`, by its marker `marker`, as a rename's look found them:
    /// what keeps the hold from being taken is told as a failure to `doing` (rename) `acting_on`, or else the pair,
    /// as a rename holds the pair of its new name too.
    PairHold(const Place& first, const Place& marker, std::string_view doing, std::string_view acting_on = {});
    ~PairHold();
    PairHold(const PairHold&) = delete;
    PairHold& operator=(const PairHold&) = delete;

private:
    /// Takes the marker `marker` for the pair whose first target is at `first`.
    void hold(Place marker, const Place& first, std::string_view doing, std::string_view acting_on);

    /// Not open unless this hold took the marker.
    Place marker_;
    Descriptor file_;
};
/// Finishes a commit_pair whose first target is `path` that its program did not live to finish, unless that program
/// still runs. True if there was such a commit and `path` names a file after it, or would once it is finished where
/// it cannot be finished here (see open_pair_at). Costs one look-up when there is none.
bool complete_interrupted_pair(std::string_view path);
/// The same for the first target at the place that a look found, beside which its marker is looked at, in the folder
/// that the look opened (beside the file that a link of this user's there leads to, as a save of the pair takes it).
bool complete_interrupted_pair(const Place& first);
/// Waits as open_pair_at does while another program commits a pair whose first target is `path`, then finishes it if
/// that program has ended. True if there was a commit to wait for. For a step that `doing` names (rename), STOP
/// meanwhile ends it in a StoppedWaiting that tells that the pair was not renamed; else in Stopped. A lock that no
/// program of this user holds keeps the step a few seconds at most, and then refuses it in a RefusedWrite that names
/// the marker and whose lock it is; for no step, it is no commit to wait for.
bool await_pair(std::string_view path, std::string_view doing = {});
/// The same for the first target at the place that a look found, as complete_interrupted_pair looks there.
bool await_pair(const Place& first, std::string_view doing = {});
/// For tests: called at each numbered step of commit_pair (1: both files staged and synced, 2: marker in place,
/// 3: first renamed, 4: second renamed, 5: marker removed), so that a test can end the process there. Also called at
/// 6, before 2, when the marker is in place but the first target not yet kept aside; at 7 when a commit that failed
/// has put the first target back and its marker is still there; and at 8 after each change that finishing an
/// interrupted pair makes. remove_pair calls it at 9, when the marker records the removal, at 10 and 11, when the
/// first and the second file are removed, and at 12, when the marker is removed; rename_pair at 13, between its two
/// moves to names that differ in letter case alone. Taking a pair's marker calls it at 15, once the marker's folder
/// is open and before the marker is made, and at 14, once the new marker is at its name; settling or replacing a
/// marker that nobody holds, at 16, once it has been looked at and before it is removed.
extern void (*commit_pair_seam)(int step);

}  // namespace kovalt
