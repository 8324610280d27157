#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

// A dataset's header and data file are copied, renamed and deleted together.

/// Replaces both of the target's files or neither. Throws a FileError, also when the two are one dataset.
void copy_dataset(std::string_view source, std::string_view target);

/// Moves both files or neither, and never over another file. Returns the files that could not be moved.
[[nodiscard]] std::vector<std::string> rename_dataset(std::string_view old_name, std::string_view new_name);

struct Deletion {
    int deleted = 0;
    /// The names of which a file is still there.
    std::vector<std::string> remaining;
};

/// Blank names and names without files are neither counted nor returned.
Deletion delete_datasets(const std::vector<std::string>& names);

}  // namespace kovalt
