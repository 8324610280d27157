#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

// A dataset's header and data file are copied, renamed and deleted together.

/// Replaces both of the target's files or neither. Throws a FileError, also when the two are one dataset.
void copy_dataset(std::string_view source, std::string_view target);

struct Renaming {
    /// The files that could not be moved.
    std::vector<std::string> unmoved;
    /// Why, where the disk had no room: the user hears it beside the names.
    std::string why;
};

/// Moves both files or neither, and never over another file. A RefusedWrite, as for another user's link on the way or
/// locks that keep the pair's marker out, and a StoppedWaiting, for STOP while it waits for another program, are
/// thrown for the user to hear in their own words.
[[nodiscard]] Renaming rename_dataset(std::string_view old_name, std::string_view new_name);

struct Deletion {
    int deleted = 0;
    /// The names of which a file is still there.
    std::vector<std::string> remaining;
    /// What the user is to hear of those: why another user's link was not followed or their locks kept a removal
    /// out, that the disk is full, or that STOP was pressed while a removal waited; and of a dataset deleted, that its
    /// removal may not last through a power cut, where the disk did not confirm it.
    std::vector<std::string> said;
};

/// Blank names and names without files are neither counted nor returned. STOP while a removal waits for another
/// program ends the deletion, and that name and those after it remain.
Deletion delete_datasets(const std::vector<std::string>& names);

}  // namespace kovalt
