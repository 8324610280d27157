#pragma once

// A look at a pair's marker: what stands at its name, and the settle of a commit that it records whose program has
// ended. For the file code of this folder alone.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "platform/descriptor.h"
#include "platform/file_calls.h"
#include "platform/marker_names.h"
#include "platform/place.h"

namespace kovalt::detail {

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

/// A pair's first target as a look at its marker's chain knows it: its name beside the marker, as its folder lists it,
/// at which the look judges what stands there (empty where it is not known), and the name by which words tell of it.
struct FirstTarget {
    std::string name, words;

    /// The first target that `name` names, looked up once.
    static FirstTarget named(std::string_view name);
    /// The first target at the place that a save's look found.
    static FirstTarget at(const Place& place) { return {place.name(), place.named()}; }
    /// Where it stands, beside the marker `marker`; none (a place where nothing stands) where it is not known.
    Place beside(const Place& marker) const { return name.empty() ? Place() : marker.beside(name); }
};

/// What one who could not settle a marker reads of the pair that it records, its two targets, as settling would leave
/// them: the files that hold their contents meanwhile, and an empty name for the first target where settling removes
/// it. None where the marker records nothing known here, and the targets stand as they are.
struct SettledPair {
    std::array<std::string, 2> targets, files;
};
using SettledFiles = std::optional<SettledPair>;

/// Finishes the commit that a marker records, unless the program that holds it is still at work. What stands at its
/// name afterwards. Where it stays unsettled, as in a folder that this user may not change, `unsettled` tells what a
/// reader reads meanwhile. `found` becomes true if there was a marker. A marker is written by whoever may write its
/// folder, so one whose record names anything but files of the pair beside it, or files that its owner could not
/// change, is no commit of the pair: nothing is done to it or to what it names, and a reader reads the targets. So is
/// one that others may write, that has other links, or that holds anything but a record of a version known here.
/// Anyone who may read a marker may lock it for reading, which keeps a settle's locks out: one of this user's that only
/// such locks hold is taken over, by a new marker locked from the start that holds the same record and takes its name
/// in one exchange, where the file system exchanges names. `first` is the pair's first target, where known.
MarkerState settle_marker(const Place& marker, SettledFiles* unsettled = nullptr, bool* found = nullptr,
                          const FirstTarget& first = {});
/// What stands at a marker's name, changing nothing. `first_file`, where given, is the identity of the file open as
/// the first target, whose pointer the look follows; else that of the file that the first target names.
MarkerState look_at_marker(const Place& marker, const FirstTarget& first = {}, const Identity* first_file = nullptr);
/// The place that a pointer tells, if it is one.
std::optional<int> pointer_place(const Place& pointer);
/// The names of the files that a marker which could not be settled names, or none if it could not be read.
std::optional<std::vector<std::string>> files_named_by(const Place& marker);

/// A look at a marker's name, with the marker open while it lasts.
struct MarkerLook {
    MarkerState state;
    Descriptor file;
    /// Whether a look to settle holds the marker locked, which it does whenever no writer holds it, unless another
    /// program holds a lock that keeps it out (see lock_to_settle).
    bool locked = false;
    /// The name looked at, and the status of what was found there, if known.
    Place path;
    std::optional<struct stat> status;
    /// Whether this user may not read what was found.
    bool unreadable = false;
    /// The pointer by which the look found the marker, or one that points at a free name (see MarkerState).
    Place pointer;
    /// The free name of the chain at which the look would have ended without the pointer.
    int walked = 0;
};

/// Whoever may write a marker's folder may put anything at its name, so a marker is opened through no link, which
/// could lead anywhere, and without waiting, as for a named pipe that nobody writes.
Descriptor open_marker(const Place& marker);
/// The marker open as `file`, open again for writing where this user may write it, as the same file whatever stands at
/// its name meanwhile; none where it may not.
Descriptor open_to_write(const Descriptor& file);
/// What a marker holds, as far as a record goes; none if it cannot be read.
std::optional<std::string> text_of(const Descriptor& file, const struct stat& status);
/// A look at the one name `marker` of a chain; `to_settle` takes the locks that a settle takes.
MarkerLook look_at_one(const Place& marker, bool to_settle);
/// Whether a look found, in a folder where only a file's owner may replace it, a file of a user who could not have
/// replaced the pair's files: its first target, where known, or those that the file records. Such a file is no commit
/// of the pair, whatever it holds, and is neither waited for nor settled; nor does it keep a commit of the pair from
/// being made, at the next name of the chain. Nor does one where none of those files stands, which this user may not
/// remove: there is nothing of the pair that it could finish or that a reader could wait for, and a new pair is made
/// past it. Either user's commit of such a new pair fails as it renames onto a file of the other. A record that names
/// files elsewhere than beside the marker is no commit of the pair either.
bool left_by_another(const MarkerLook& look, const FirstTarget& first);

}  // namespace kovalt::detail
