#pragma once

// Where a step on a file acts: a name in a folder that a look opened. A save looks its target up once, into a place,
// and every later step of it (stage, marker, commit, read back) takes that place.

#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "platform/descriptor.h"

namespace kovalt {

/// A name in a folder as a look opened the folder. Every call on the name goes through the folder's descriptor, so
/// that a link put in place of the folder, or of a folder on its path, after the look leads nothing elsewhere; the
/// folder's path, as the look spelt it, serves words and records alone. Places beside each other share the folder.
class Place {
public:
    Place() = default;
    /// The name `name` in the folder open as `folder`, which the look spelt as `folder_path`; words name it `named`,
    /// as the user spelt it, or else by its path.
    Place(Descriptor folder, std::string folder_path, std::string name, std::string named = {});
    /// The same, at a folder that other places hold open too; none stands for a folder not open.
    Place(std::shared_ptr<const Descriptor> folder, std::string folder_path, std::string name, std::string named = {});

    bool is_open() const { return folder_ != nullptr && folder_->is_open(); }
    /// The folder's descriptor, for the calls that take one.
    int at() const { return folder_ != nullptr ? folder_->number() : -1; }
    const std::string& name() const { return name_; }
    const std::string& folder_path() const { return folder_path_; }
    /// The folder's path and the name, for records.
    std::string path() const;
    /// The name as words name the file: as the user spelt it, where the look was given that, else its path.
    std::string named() const { return named_.empty() ? path() : named_; }
    /// Another name in the same folder, which words name `named`, else by its path.
    Place beside(std::string name, std::string named = {}) const;
    /// The same file under the name `name` in the same folder, as another spelling of its name, which words name as
    /// they named this.
    Place respelt(std::string name) const;

    /// What stands at the name, not following a link.
    std::optional<struct stat> status() const;
    /// Opens the name (flags such as O_RDONLY | O_NOFOLLOW), with errno where it fails.
    Descriptor open(int flags, mode_t mode = 0) const;
    /// Removes the name, with errno where it fails.
    bool remove() const;
    /// Whether the name names the file open as `file`.
    bool names(int file) const;
    bool names(const Descriptor& file) const { return names(file.number()); }
    /// Removes the name where it names the file open as `file`, and nothing else: whoever may write the folder may
    /// put another file there at any moment, so the name is first moved aside to a hidden name of this program's, and
    /// what stood there goes back where it is another file. False, with errno, where nothing was removed.
    bool remove_if_names(int file) const;
    bool remove_if_names(const Descriptor& file) const { return remove_if_names(file.number()); }
    /// The folder open for reading, as a sync of its entries needs.
    Descriptor folder_to_read() const;

    bool operator==(const Place& other) const { return path() == other.path(); }

private:
    std::shared_ptr<const Descriptor> folder_;
    std::string folder_path_, name_, named_;
};

namespace detail {

/// The place of the file at the absolute path `path`, its folder opened now, following the links on the way as the
/// system does: for a look that has judged the way already, or that only reads. Not open, with errno, where the
/// folder cannot be opened.
Place place_at(const std::string& path);
/// place_at for a file in the current folder, at the absolute path `path`: the folder opened once for every such place
/// while it stays the current folder under the same path, so that a look there opens no folder again.
Place place_in_current_folder(const std::string& path);
/// Lets go of the folder that place_in_current_folder keeps open, as one does that leaves it.
void forget_current_folder();

}  // namespace detail
}  // namespace kovalt
