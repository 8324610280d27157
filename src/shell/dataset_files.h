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

/// Moves both files or neither, and never over another file. A RefusedWrite, as for another user's link on the way,
/// is thrown for the user to hear in its own words.
[[nodiscard]] Renaming rename_dataset(std::string_view old_name, std::string_view new_name);

struct Deletion {
    int deleted = 0;
    /// The names of which a file is still there.
    std::vector<std::string> remaining;
    /// What the user is to hear of those: why another user's link was not followed, or that the disk is full.
    std::vector<std::string> said;
};

/// Blank names and names without files are neither counted nor returned.
Deletion delete_datasets(const std::vector<std::string>& names);

}  // namespace kovalt
