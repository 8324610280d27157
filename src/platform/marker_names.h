#pragma once

// Where a pair's marker is, and the names of its chain and of its pointers. For the file code of this folder alone.

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_calls.h"
#include "platform/place.h"

namespace kovalt::detail {

/// The text with its ASCII letters in lower case, as the look-ups that ignore case compare names.
std::string lower_case(std::string text);

/// The marker of a pair whose first target is `target` (an absolute path). A name may differ in case only from the one
/// a load asks for, and may be as long as a file name can be, so the marker is named by a hash of it.
std::string marker_of(const std::string& target);
/// The marker of the pair whose first target is at `first`, beside it in the folder that its look opened.
Place marker_of(const Place& first);
/// The marker of a pair whose first target `path` names, spelt as its commit spells it, in the folder as the walk to
/// it opened that (not open where the walk knew none). None where nothing is known of the path.
std::optional<Place> marker_for(std::string_view path);
/// The same marker as a load looks for it, at less cost, and spelt otherwise where a folder on the way is a link, with
/// its folder opened once for every later look. A name spelt as on the disk that is no link, and climbs to no parent
/// folder, is beside its marker as it stands.
std::optional<Place> marker_to_look_at(std::string_view path);
/// The same at the cost of opening its folder, where `path` climbs to no parent folder and holds no backslash: right
/// where it is spelt as on the disk and is no link, as a look at its own status tells.
std::optional<Place> marker_if_plain(std::string_view path);

/// The name at `place` of a marker's chain (see MarkerState).
Place name_in_chain(const Place& marker, int place);
/// The place of a name of a marker's chain in it.
int place_in_chain(const std::string& name);
/// The first name of the chain of which `name` is one.
Place first_in_chain(const Place& name);
/// The name of the pointer that a commit or hold at a later name of the chain of `marker` leaves for the file of the
/// identity `first` at its first target (see MarkerState).
Place pointer_in_chain(const Place& marker, const Identity& first);

/// Whether a reader's name of a file is the target that a marker's record names. Two names that differ in case only
/// share a marker and name two files, unless the reader's finds none and so would find the target once it is settled.
bool names_target(std::string_view name, const std::string& target);
/// The same for the file at `place`, beside the marker as a look opened its folder.
bool is_target_at(const Place& place, const std::string& target);

}  // namespace kovalt::detail
