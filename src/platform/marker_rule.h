#pragma once

// Whose a pair's marker is: whether what a marker records is a commit of the pair that a settle may finish, as
// whoever may write its folder may put anything at its name. For the file code of this folder alone.

#include <span>
#include <string>

#include <sys/stat.h>

#include "platform/pair_record.h"
#include "platform/place.h"

namespace kovalt::detail {

/// Whose commit a marker's record is: one of the pair, as a commit of it could have made it; one of the pair that
/// changes files that the marker's owner could not change; or none.
enum class Origin { commit, others_files, none };

/// A commit of the pair names files beside its marker alone (in a copy of the folder, as they are sought there): its
/// first target, after which the marker is named, its second, the first's partner of the same stem, and its staged
/// files and backup by the hidden names of this system's staging; a removal of the pair, its two targets alone; a
/// rename in letter case, its two targets under names that differ from theirs in case alone. Whoever may write the
/// folder may write a marker, so settling one changes no file that its owner could not change; nor one that any other
/// who may write the marker could not. A marker that has a second link, which whoever may write the folder can make
/// to a file that anyone may write, records nothing of the pair. `status` is the marker's, at `marker`.
Origin origin_of(const PairRecord& record, const Place& marker, const struct stat& status);

/// Whether the owner of a file with the status `status`, in a folder with the status `folder`, could have replaced the
/// files `files` there: in a folder where only a file's owner may replace or remove it (the sticky bit), those of
/// its own alone, unless it owns the folder or is the superuser.
bool could_replace(const struct stat& status, const struct stat& folder, std::span<const Place> files);

}  // namespace kovalt::detail
