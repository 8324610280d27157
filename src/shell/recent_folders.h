#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/encoding.h"

namespace kovalt {

/// The folders that have been current, most recent first, as kept in `settings.FoldersFile`. Several programs may
/// keep the list: each saves its own changes into the list as it stands then.
class RecentFolders {
public:
    /// Reads the file; without one, the list is the default data folder.
    void load();

    /// Makes the folder current, puts it first and saves the list, with what other programs have saved meanwhile.
    /// Words such as "home" stand for the default data folder. False, with nothing changed, if it cannot be entered;
    /// where it is refused, as through another user's link (enter_folder in platform/paths.h), `refusal` becomes the
    /// words that say why.
    [[nodiscard]] bool enter(const std::string& folder, std::string* refusal = nullptr);

    void move_to_top(std::string folder);
    /// Adds the folder at the end, unless it is in the list.
    void include(const std::string& folder);

    const std::vector<std::string>& entries() const { return entries_; }

private:
    /// One change of the list, which a save makes again on the list as another program may have left it.
    struct Change {
        enum class Kind { removal, to_top, inclusion } kind;
        std::string folder;

        void apply_to(std::vector<std::string>& entries) const;
    };

    void change(Change change);
    void read(std::string bytes);
    void save();

    std::vector<std::string> entries_;
    /// A list that was never read must not replace the file.
    bool loaded_ = false;
    /// That of the file's byte-order mark, if it had one.
    std::optional<Encoding> marked_encoding_;
    /// The file as this program last read or wrote it, and its changes of the list since.
    std::string read_bytes_;
    std::vector<Change> unsaved_;
};

}  // namespace kovalt
