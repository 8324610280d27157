#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/encoding.h"

namespace kovalt {

/// The folders that have been current, most recent first, as kept in `settings.FoldersFile`.
class RecentFolders {
public:
    /// Reads the file; without one, the list is the default data folder.
    void load();

    /// Makes the folder current, puts it first and saves the list. Words such as "home" stand for the default data
    /// folder. False, with nothing changed, if it cannot be entered.
    [[nodiscard]] bool enter(const std::string& folder);

    void move_to_top(std::string folder);
    /// Adds the folder at the end, unless it is in the list.
    void include(const std::string& folder);

    const std::vector<std::string>& entries() const { return entries_; }

private:
    void read();
    void save() const;

    std::vector<std::string> entries_;
    /// A list that was never read must not replace the file.
    bool loaded_ = false;
    /// That of the file's byte-order mark, if it had one.
    std::optional<Encoding> marked_encoding_;
};

}  // namespace kovalt
