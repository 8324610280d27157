#include "platform/pair_commit.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/file_calls.h"
#include "platform/pair_marker.h"
#include "platform/pair_record.h"
#include "platform/paths.h"
#include "platform/staging_names.h"

namespace kovalt {

void (*commit_pair_seam)(int step) = nullptr;

namespace detail {

void reach_step(int step) {
    if (commit_pair_seam != nullptr) commit_pair_seam(step);
}

}  // namespace detail

namespace {

using namespace detail;
namespace fs = std::filesystem;

/// Keeps a file's present contents (or its absence) while it is replaced, to be restored or dropped. The name of the
/// copy is chosen first, so that a pair's marker can name it before it exists.
class Backup {
public:
    explicit Backup(std::string path) : path_(std::move(path)) {
        // A drive's cache of names may still answer for a first target that was removed under another spelling.
        if (access(path_.c_str(), F_OK) != 0 || !stands_on_drive(path_)) return;
        copy_ = make_beside(path_, kept_kind, "replace", path_, [](const std::string& name) {
            if (!exists(name)) return true;
            errno = EEXIST;
            return false;
        });
    }

    void take() const {
        // A second link leaves no moment without the file, but not every file system has links. What another user put
        // at the copy's name, once the marker told it, is replaced where the folder lets this user.
        if (copy_.empty() || link(path_.c_str(), copy_.c_str()) == 0) return;
        const bool taken = errno == EEXIST;
        if (rename(path_.c_str(), copy_.c_str()) == 0) return;
        if (taken) refuse_taken_name("replace", path_, copy_);
        fail("replace", path_);
    }

    void restore() const {
        if (copy_.empty()) {
            unlink(path_.c_str());
        } else if (rename(copy_.c_str(), path_.c_str()) == 0) {
            drop();  // Renaming one link of a file onto another leaves both.
        }
    }

    void drop() const { unlink(copy_.c_str()); }
    const std::string& copy() const { return copy_; }

private:
    std::string path_;
    std::string copy_;
};

/// The marker of a pair being committed, in place and locked from construction to remove(): the one of this program's
/// PairHold of the pair, or else one taken for the commit, once no other program holds it.
class PairMarker {
public:
    PairMarker(std::string marker, std::string_view first_target, const PairStep& step = {})
        : first_name_(marker), path_(std::move(marker)), first_target_(first_target) {
        if (held_here(path_, &path_) < 0) own_ = take_marker(path_, first_target, pointers_, step);
    }

    /// Puts the record in place, as it must be before any rename. False for a removal that the disk has no room to
    /// record, which goes on unrecorded: the marker, held and empty, records nothing.
    bool record(PairRecord record) {
        const Descriptor file(dup(own_.is_open() ? own_.number() : held_here(path_)));
        struct stat status {};
        int failure = !file.is_open() || fstat(file.number(), &status) != 0 ? errno : 0;
        record.name_marker(file, status);
        const std::string text = record.encode();
        if (failure == 0) failure = write_fully(file, std::as_bytes(std::span(text)));
        if (failure == 0 && fdatasync(file.number()) != 0) failure = errno;
        const std::string_view doing = record.removal ? "remove" : "save";
        if (failure != 0) {
            if (record.removal && failure == ENOSPC && ftruncate(file.number(), 0) == 0) return false;
            remove();
            fail(doing, first_target_, failure);
        }
        // At a later name of the chain, a look at the pair finds the commit also by the staged first file, which
        // its first target names once renamed.
        if (!record.removal && !record.case_rename) {
            try {
                leave_pointer(first_name_, path_, record.moves[0].staged, doing, first_target_, pointers());
            } catch (const FileError&) {
                remove();
                throw;
            }
        }
        if (!record.removal) {
            sync_folder_of(path_, doing, first_target_);
            return true;
        }
        // A removal goes on where the folder cannot be synced, as on a full disk, and tells that it may not last.
        try {
            sync_folder_of(path_, doing, first_target_);
        } catch (const FileError&) {
            lasting_ = false;
        }
        return true;
    }

    /// Whether the record reached the disk: false once the folder could not be synced after it.
    bool lasting() const { return lasting_; }

    /// Ends a PairHold of the pair too.
    void remove() {
        drop_pointers(pointers());
        unlink(path_.c_str());
        leave();
    }

    /// Leaves the marker for the next settle to finish what it records, once this program's hold of it ends.
    void leave() {
        std::erase_if(markers_held_here(), [this](const MarkerHeldHere& held) { return held.marker == path_; });
        own_.close();
    }

private:
    /// The pointers of the hold of this program that the commit goes through, or else its own.
    std::vector<std::string>& pointers() {
        for (MarkerHeldHere& held : markers_held_here()) {
            if (held.marker == path_) return held.pointers;
        }
        return pointers_;
    }

    std::string first_name_, path_;
    /// What a failure names: users know of the pair, not of its marker.
    std::string first_target_;
    Descriptor own_;
    std::vector<std::string> pointers_;
    bool lasting_ = true;
};

/// A file's own name from the root, not what a link of that name leads to, in its folder as a write reaches it
/// (name_target), with what stands there. Refuses to `doing` it where another user's link in place of a folder on the
/// way would lead elsewhere, as to this user's files.
WriteTarget name_from_root(std::string_view path, std::string_view doing) {
    const std::string name = resolve_path(path);
    std::optional<WriteTarget> target = name_target(name);
    refuse_unwritable(target, doing, name);
    return *std::move(target);
}

/// Throws the FileError of a removal, before it records anything, where this user may not remove a file of `targets`
/// that stands: it may write the folder and, where only a file's owner may remove it (the sticky bit), owns the file
/// or the folder, or is the superuser.
void require_removable(const std::array<std::string, 2>& targets) {
    for (const std::string& target : targets) {
        const std::optional<struct stat> status = status_of(target);
        if (!status) continue;
        const std::string folder = fs::path(target).parent_path();
        struct stat place {};
        if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 || stat(folder.c_str(), &place) != 0)
            fail("remove", target);
        if (sticky_bit_keeps(geteuid(), status->st_uid, place)) fail("remove", target, EPERM);
    }
}

/// Stages the file `source` as `file`: by a second link where the file system allows, else by a copy.
void stage_as(StagedFile& file, std::string_view source) {
    if (file.stage_link_to(source)) return;
    InputFile bytes(source);
    file.write_rest_of(bytes);
}

}  // namespace

void commit_pair(StagedFile& first, StagedFile& second) {
    first.finish();
    second.finish();
    sync_folder_of(first.target_);
    if (fs::path(first.target_).parent_path() != fs::path(second.target_).parent_path()) sync_folder_of(second.target_);
    reach_step(1);

    // The targets are looked at once no other commit can change them: on a drive that ignores case, another program's
    // save or rename in other letters may have spelt them otherwise since, and the pair goes where the folder lists it.
    // The marker names the backup before it is taken, so that no moment leaves the first target's former contents
    // where nothing would find them.
    PairMarker marker(marker_of(first.target_), first.target_);
    PairRecord record;
    for (int k = 0; k < 2; ++k) {
        StagedFile& file = k == 0 ? first : second;
        file.target_ = listed_spelling(file.target_);
        struct stat status {};
        if (lstat(file.staging_.c_str(), &status) != 0) {
            marker.remove();
            fail("write", file.path_);
        }
        record.moves[k] = {file.staging_, file.target_, Identity::of(status), status.st_size};
    }
    const Backup backup(first.target_);
    record.backup = backup.copy();
    marker.record(std::move(record));
    reach_step(6);
    try {
        backup.take();
    } catch (...) {
        marker.remove();
        throw;
    }
    reach_step(2);
    try {
        first.commit();
    } catch (...) {
        if (!backup.copy().empty()) backup.restore();
        reach_step(7);
        marker.remove();
        throw;
    }
    reach_step(3);
    try {
        second.commit();
    } catch (...) {
        backup.restore();
        reach_step(7);
        marker.remove();
        throw;
    }
    reach_step(4);
    try {
        sync_folder_of(first.target_);
    } catch (const FileError&) {
        // The pair is in place, as the settle of the marker would leave it, though the folder may not keep it.
        marker.remove();
        backup.drop();
        throw;
    }
    marker.remove();
    reach_step(5);
    backup.drop();
}

void commit_held(StagedFile& file) {
    file.finish();
    const PairHold hold(file.target_);
    file.commit();
}

Removal remove_pair(std::string_view first, std::string_view second) {
    const std::optional<std::string> marker_path = marker_for(first);
    if (!marker_path) fail("remove", resolve_path(first));
    // Looked at before the marker is taken, where another user's link in place of a folder would lead it too.
    if (!name_from_root(first, "remove").status && !name_from_root(second, "remove").status && !exists(*marker_path))
        return {};  // nothing to remove, and no commit of the pair to wait for or to finish
    std::optional<PairMarker> marker;
    try {
        marker.emplace(*marker_path, first, PairStep{.doing = "remove"});
    } catch (const DiskFull&) {
        // Where no marker can be made for want of room, none stands, and no commit of the pair is under way: the
        // removal goes on unrecorded, as below.
        if (exists(*marker_path)) throw;
    }
    // Named once any commit of the pair that was under way has ended, so that they name what it left.
    const std::array<WriteTarget, 2> targets{name_from_root(first, "remove"), name_from_root(second, "remove")};
    const auto drop_marker = [&marker] {
        if (marker) marker->remove();
    };
    PairRecord removal = PairRecord::removal_of(targets[0].path, targets[1].path);
    bool present = false;
    for (int k = 0; k < 2; ++k) {
        const std::optional<struct stat>& status = targets[k].status;
        if (status && S_ISDIR(status->st_mode)) {
            drop_marker();
            fail("remove", targets[k].path, EISDIR);
        }
        if (status) {
            removal.moves[k].staged = Identity::of(*status);
            removal.moves[k].changed = changed_at(*status);
        }
        present |= status.has_value();
    }
    if (!present) {
        drop_marker();
        return {};
    }
    try {
        require_removable({targets[0].path, targets[1].path});
    } catch (const FileError&) {
        drop_marker();
        throw;
    }
    // A full disk, which a removal is the user's way to free, may have no room for the record. The header goes first,
    // so that a removal cut short then leaves a data file without its header, which a load reads as no dataset.
    if (marker) marker->record(std::move(removal));
    reach_step(9);
    for (int k = 0; k < 2; ++k) {
        // Removed from the folder that was looked at, so that a link put in place of a folder meanwhile is seen.
        const Descriptor folder = folder_as_looked_at(targets[k]);
        const std::string name = file_name_of(targets[k].path);
        struct stat standing {};
        if (targets[k].folder &&
            (!folder.is_open() || (fstatat(folder.number(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
                                   unlinkat(folder.number(), name.c_str(), 0) != 0))) {
            // A removal that cannot finish leaves no record that would remove files later.
            const int failure = errno;
            drop_marker();
            fail("remove", targets[k].path, failure);
        }
        reach_step(10 + k);
    }
    // Where a folder cannot be synced, as on a full disk, the files are gone all the same.
    bool lasting = !marker || marker->lasting();
    try {
        sync_folder_of(targets[0].path);
        if (fs::path(targets[0].path).parent_path() != fs::path(targets[1].path).parent_path())
            sync_folder_of(targets[1].path);
    } catch (const FileError&) {
        lasting = false;
    }
    drop_marker();
    reach_step(12);
    return {.removed = true, .lasting = lasting};
}

void rename_pair(std::string_view from_first, std::string_view from_second, std::string_view to_first,
                 std::string_view to_second) {
    const std::optional<std::string> from_marker = marker_for(from_first), to_marker = marker_for(to_first);
    if (!from_marker || !to_marker) fail("move", resolve_path(from_first));
    // Looked at before the holds take the markers, where another user's link in place of a folder would lead them too.
    for (const std::string_view path : {from_first, from_second, to_first, to_second}) name_from_root(path, "rename");
    // Held in the order of their markers' names, so that two programs renaming between the same two pairs never
    // each hold one and wait for the other.
    const bool source_first = *from_marker <= *to_marker;
    const PairHold one(source_first ? from_first : to_first, "rename", from_first),
        other(source_first ? to_first : from_first, "rename", from_first);
    const std::string moving = resolve_path(from_first) + " to " + resolve_path(to_first);
    require_removable({name_from_root(from_first, "rename").path, name_from_root(from_second, "rename").path});
    if (same_file(from_first, to_first)) {
        // The same names in other letters: a look-up that ignores case finds the pair under either spelling also
        // when only one file has been moved, and the marker that both spellings share records the moves, so that the
        // next look at the pair finishes them.
        const std::string spelled = resolve_path(from_first);
        PairRecord record;
        record.case_rename = true;
        const std::array<std::string_view, 2> from{from_first, from_second}, to{to_first, to_second};
        for (int k = 0; k < 2; ++k) {
            const WriteTarget source = name_from_root(from[k], "rename");
            if (!source.status) fail("move", moving, ENOENT);
            record.moves[k] = {source.path, (fs::path(source.path).parent_path() / file_name_of(to[k])).string(),
                               Identity::of(*source.status), std::nullopt};
        }
        PairMarker marker(*from_marker, from_first);
        marker.record(std::move(record));
        try {
            move_file(from_first, to_first);
        } catch (const FileError&) {
            marker.remove();
            throw;
        }
        reach_step(13);
        try {
            move_file(from_second, to_second);
        } catch (const FileError&) {
            move_file(to_first, spelled);
            marker.remove();
            throw;
        }
        marker.remove();
        return;
    }
    for (const std::string_view target : {to_first, to_second}) {
        if (stands_on_drive(resolve_path(target))) fail("move", moving, EEXIST);
    }
    StagedFile first(to_first), second(to_second);
    stage_as(first, from_first);
    stage_as(second, from_second);
    try {
        commit_pair(first, second);
    } catch (const FileError&) {
        // A commit whose folder could not be synced at its end has put the new pair in place: it goes again, so
        // that the rename is taken back and the old pair alone stands.
        if (stands_on_drive(resolve_path(to_first)) || stands_on_drive(resolve_path(to_second))) {
            try {
                (void)remove_pair(to_first, to_second);
            } catch (const FileError&) {
            }
        }
        throw;
    }
    try {
        remove_pair(from_first, from_second);
    } catch (const FileError&) {
        // Where the old pair may not be removed, as another user's in a sticky folder, and stands whole, the new
        // one goes again, so that a rename that fails leaves the dataset as it was.
        // Nor does a pair that another user's link in place of its folder now leads to stand whole.
        const auto stands = [](std::string_view path) {
            try {
                return name_from_root(path, "rename").status.has_value();
            } catch (const RefusedWrite&) {
                return false;
            }
        };
        // Where the old header went but its data file stayed, as where the drive had no room to remove that, the
        // header goes back too.
        const bool data_stands = stands(from_second);
        if (data_stands && !stands(from_first)) move_file(to_first, from_first);
        if (data_stands) (void)remove_pair(to_first, to_second);
        throw;
    }
}

PairHold::PairHold(std::string_view first, std::string_view doing, std::string_view acting_on) {
    std::optional<std::string> marker = marker_for(first);
    if (!marker || held_here(*marker) >= 0) return;
    name_from_root(first, doing);  // which refuses another user's link on the way, that would lead the marker too
    std::vector<std::string> pointers;
    // At the name of its chain where it was taken.
    file_ = take_marker(*marker, first, pointers, {.doing = doing, .acting_on = acting_on});
    markers_held_here().push_back({*marker, file_.number(), std::move(pointers)});
    marker_ = std::move(*marker);
}

PairHold::~PairHold() {
    // A commit of the pair meanwhile has removed the marker already.
    for (MarkerHeldHere& held : markers_held_here()) {
        if (!marker_.empty() && held.marker == marker_) {
            drop_pointers(held.pointers);
            unlink(marker_.c_str());
        }
    }
    std::erase_if(markers_held_here(), [this](const MarkerHeldHere& held) { return held.marker == marker_; });
}

bool complete_interrupted_pair(std::string_view path) {
    const std::optional<std::string> marker = marker_to_look_at(path);
    bool found = false;
    SettledFiles unsettled;
    if (marker) settle_marker(*marker, &unsettled, &found, path);
    if (unsettled && names_target(path, unsettled->targets[0])) return found && exists(unsettled->files[0]);
    return found && file_exists(path);
}

bool await_pair(std::string_view path, std::string_view doing) {
    const std::optional<std::string> marker = marker_to_look_at(path);
    bool waited = false;
    try {
        if (marker) await_marker(*marker, path, waited);
    } catch (const Stopped&) {
        if (doing.empty()) throw;
        refuse_after_stop(path, {.doing = doing});
    }
    return waited;
}

}  // namespace kovalt
