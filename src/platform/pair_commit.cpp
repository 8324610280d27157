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
#include "platform/link_rule.h"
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

/// Keeps a file's present contents (or its absence) while it is replaced, to be restored or dropped, in the folder
/// that the commit looked at. The name of the copy is chosen first, so that a pair's marker can name it before it
/// exists.
class Backup {
public:
    explicit Backup(Place target) : target_(std::move(target)) {
        // A drive's cache of names may still answer for a first target that was removed under another spelling.
        if (!target_.status() || !stands_on_drive(target_)) return;
        const std::string path = target_.path();
        const std::string copy = make_beside(path, kept_kind, "replace", path, [this](const std::string& name) {
            if (!target_.beside(fs::path(name).filename()).status()) return true;
            errno = EEXIST;
            return false;
        });
        if (!copy.empty()) copy_ = target_.beside(fs::path(copy).filename());
    }

    void take() const {
        // A second link leaves no moment without the file, but not every file system has links. What another user put
        // at the copy's name, once the marker told it, is replaced where the folder lets this user.
        if (!copy_.is_open() || linkat(target_.at(), name(target_), copy_.at(), name(copy_), 0) == 0) return;
        const bool taken = errno == EEXIST;
        if (renameat(target_.at(), name(target_), copy_.at(), name(copy_)) == 0) return;
        if (taken) refuse_taken_name("replace", target_.path(), copy_.path());
        fail("replace", target_.path());
    }

    void restore() const {
        if (!copy_.is_open()) {
            target_.remove();
        } else if (renameat(copy_.at(), name(copy_), target_.at(), name(target_)) == 0) {
            drop();  // Renaming one link of a file onto another leaves both.
        }
    }

    void drop() const {
        if (copy_.is_open()) copy_.remove();
    }
    std::string copy() const { return copy_.is_open() ? copy_.path() : std::string(); }

private:
    static const char* name(const Place& place) { return place.name().c_str(); }

    Place target_, copy_;
};

/// Makes the entries of the folder of `place` survive a power failure. A failure is told as one to `doing` the file
/// `named`.
void sync_folder(const Place& place, std::string_view doing, std::string_view named) {
    const Descriptor folder = place.folder_to_read();
    if (!folder.is_open() || fsync(folder.number()) != 0) fail(doing, named);
}

/// The marker of a pair being committed, in place and locked from construction to remove(): the one of this program's
/// PairHold of the pair, or else one taken for the commit, once no other program holds it.
class PairMarker {
public:
    PairMarker(Place marker, const FirstTarget& first, const PairStep& step = {})
        : first_name_(marker), path_(std::move(marker)), first_target_(first.words) {
        if (held_here(path_, &path_) < 0) own_ = take_marker(path_, first, pointers_, step);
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
            sync_folder(path_, doing, first_target_);
            return true;
        }
        // A removal goes on where the folder cannot be synced, as on a full disk, and tells that it may not last.
        try {
            sync_folder(path_, doing, first_target_);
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
        path_.remove_if_names(own_.is_open() ? own_.number() : held_here(path_));
        leave();
    }

    /// Leaves the marker for the next settle to finish what it records, once this program's hold of it ends.
    void leave() {
        std::erase_if(markers_held_here(), [this](const MarkerHeldHere& held) { return held.marker == path_; });
        own_.close();
    }

private:
    /// The pointers of the hold of this program that the commit goes through, or else its own.
    std::vector<Place>& pointers() {
        for (MarkerHeldHere& held : markers_held_here()) {
            if (held.marker == path_) return held.pointers;
        }
        return pointers_;
    }

    Place first_name_, path_;
    /// What a failure names: users know of the pair, not of its marker.
    std::string first_target_;
    Descriptor own_;
    std::vector<Place> pointers_;
    bool lasting_ = true;
};

/// A file's own name from the root, `name` as resolve_path spells it, not what a link of that name leads to, in its
/// folder as a write reaches it (name_target), with what stands there. Refuses to `doing` it where another user's link
/// in place of a folder on the way would lead elsewhere, as to this user's files.
WriteTarget name_from_root(const std::string& name, std::string_view doing) {
    std::optional<WriteTarget> target = name_target(name);
    refuse_unwritable(target, doing, name);
    return *std::move(target);
}

/// The marker of the pair whose first target is `name`, as resolve_path spells it, in the folder where a write of it
/// lands, opened by the look:
/// every later step on the marker goes through that folder, whatever stands at its path meanwhile. None where no
/// folder is known. Refuses to `doing` the pair where another user's link stands in place of a folder on the way.
std::optional<Place> marker_at_look(const std::string& name, std::string_view doing) {
    std::optional<WriteTarget> target = write_target(name);
    if (!target) return std::nullopt;
    // Another user's link at the name leads no marker elsewhere: the marker stays beside the name.
    if (target->others_link) target = name_target(name);
    refuse_unwritable(target, doing, name);
    const Place place = marker_of(place_of(*target));
    if (!place.is_open()) return std::nullopt;
    return place;
}

/// The marker of the pair whose first target is the name at `first`, as a removal or a move looked at it: beside the
/// name, or, where a link of this user's stands at the name, beside the file that it leads to, as a save of the pair
/// takes it.
Place marker_beside(const Place& first, std::string_view doing) {
    if (!first.is_open()) fail(doing == "rename" ? "move" : doing, first.named());
    if (const std::optional<struct stat> status = first.status(); status && S_ISLNK(status->st_mode)) {
        if (std::optional<Place> marker = marker_at_look(first.path(), doing)) return *std::move(marker);
        fail(doing == "rename" ? "move" : doing, first.named());
    }
    return marker_of(first);
}

/// Throws the FileError of a removal, before it records anything, where this user may not remove a file of `names`
/// that stands: it may write the folder, as the look opened it, and, where only a file's owner may remove it (the
/// sticky bit), owns the file or the folder, or is the superuser. Another user's file that the sticky bit keeps is
/// named as theirs, in words of `doing` (a removal or a rename), in a RefusedWrite.
void require_removable(const std::array<const Place*, 2>& names, std::string_view doing) {
    for (const Place* name : names) {
        const std::optional<struct stat> status = name->status();
        if (!status) continue;
        struct stat place {};
        if (!name->is_open() || faccessat(name->at(), ".", W_OK | X_OK, AT_EACCESS) != 0 ||
            fstat(name->at(), &place) != 0)
            fail("remove", name->path());
        if (sticky_bit_keeps(geteuid(), status->st_uid, place))
            refuse_sticky_removal(doing, name->named(), status->st_uid, name->folder_path());
    }
}

/// Stages the file at `source` as `file`: by a second link where the file system allows, else by a copy.
void stage_as(StagedFile& file, const Place& source) {
    if (file.stage_link_to(source)) return;
    InputFile bytes = InputFile::at(source);
    file.write_rest_of(bytes);
}

/// Gives the file at `from` the name at `to`, which it replaces, where both are in one file system.
void move_name(const Place& from, const Place& to) {
    if (renameat(from.at(), from.name().c_str(), to.at(), to.name().c_str()) != 0)
        fail("move", from.path() + " to " + to.path());
}

/// Puts the file at `from` back at `to`: by a rename, or between file systems by a copy staged at `to`, which leaves
/// the file at `from` to be removed.
void put_back(const Place& from, const Place& to) {
    if (renameat(from.at(), from.name().c_str(), to.at(), to.name().c_str()) == 0) return;
    if (errno != EXDEV) fail("move", from.path() + " to " + to.path());
    StagedFile back(to);
    stage_as(back, from);
    back.commit();
}

}  // namespace

void commit_pair(StagedFile& first, StagedFile& second) {
    first.finish();
    second.finish();
    const Place &first_target = first.target_, &second_target = second.target_;
    const std::string first_path = first_target.path();
    sync_folder(first_target, "write", first_path);
    if (first_target.folder_path() != second_target.folder_path())
        sync_folder(second_target, "write", second_target.path());
    reach_step(1);

    // The targets are looked at once no other commit can change them: on a drive that ignores case, another program's
    // save or rename in other letters may have spelt them otherwise since, and the pair goes where the folder lists it.
    // The marker names the backup before it is taken, so that no moment leaves the first target's former contents
    // where nothing would find them.
    PairMarker marker(marker_of(first_target), {first_target.name(), first_path});
    PairRecord record;
    for (int k = 0; k < 2; ++k) {
        StagedFile& file = k == 0 ? first : second;
        file.target_ = listed_spelling(file.target_);
        // At the folder that the write looked at, whatever stands at its path meanwhile.
        const std::optional<struct stat> staged = file.target_.beside(file_name_of(file.staging_)).status();
        if (!staged) {
            marker.remove();
            fail("write", file.path_);
        }
        record.moves[k] = {file.staging_, file.target_.path(), Identity::of(*staged), staged->st_size};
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
        sync_folder(first_target, "write", first_path);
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
    // At the folder that the file's own look opened.
    // Its failures name the file by its path, as the commit's do.
    const PairHold hold(file.target_.beside(file.target_.name()));
    file.commit();
}

namespace {

Place look_at_spelt(const std::string& spelt_name, std::string_view doing) {
    const WriteTarget target = name_from_root(spelt_name, doing);
    // Every later step acts at the folder that the walk opened, whatever stands at its path since.
    if (look_and_open_seam != nullptr && target.folder) look_and_open_seam(spelt_name);
    return place_of(target, spelt_name);
}

}  // namespace

void require_one_folder(const Place& first, const Place& second, std::string_view doing) {
    struct stat one {
    }, other{};
    if (!first.is_open() || !second.is_open() || first.folder_path() != second.folder_path() ||
        (fstat(first.at(), &one) == 0 && fstat(second.at(), &other) == 0 && Identity::of(one) == Identity::of(other)))
        return;
    refuse_replaced_folder(first.folder_path(), first.named(), {.doing = doing});
}

Place look_at_name(std::string_view path, std::string_view doing) { return look_at_spelt(resolve_path(path), doing); }

namespace {

/// A name as a look at it spells it: as resolve_path does, or, for a rename's new name, with its last part in the
/// letters that `path` spells it in.
std::string spelt_for_look(std::string_view path, bool new_name) {
    if (!new_name) return resolve_path(path);
    const fs::path given(path);
    const std::string folder = given.parent_path().string();
    return folder.empty() ? given.string() : (fs::path(resolve_path(folder)) / given.filename()).string();
}

}  // namespace

Place look_at_new_name(std::string_view path) { return look_at_spelt(spelt_for_look(path, true), "rename"); }

bool spelt_in_one_folder(std::string_view looked, std::string_view path, bool new_name) {
    // Spelt alike up to the last part, as the walk takes them: ".." after a link leads where the link led.
    return fs::absolute(spelt_for_look(looked, false)).parent_path() ==
           fs::absolute(spelt_for_look(path, new_name)).parent_path();
}

Place look_beside(const Place& looked, std::string_view path, bool new_name) {
    const std::string spelt = spelt_for_look(path, new_name);
    return looked.beside(fs::path(spelt).filename(), spelt);
}

Removal remove_pair(const Place& first, const Place& second) {
    // Every step acts in the folders that the look opened, where another user's link in place of a folder since
    // leads nothing elsewhere.
    const std::array<const Place*, 2> names{&first, &second};
    const bool stood = first.status() || second.status();
    const Place marker_path = marker_beside(first, "remove");
    if (!stood && !marker_path.status()) return {};  // nothing to remove, and no commit of the pair to wait for
    std::optional<PairMarker> marker;
    try {
        marker.emplace(marker_path, FirstTarget::at(first), PairStep{.doing = "remove"});
    } catch (const DiskFull&) {
        // Where no marker can be made for want of room, none stands, and no commit of the pair is under way: the
        // removal goes on unrecorded, as below.
        if (marker_path.status()) throw;
    }
    // A removal that cannot finish leaves no record that would remove files later, nor its marker.
    const auto drop_marker = [&marker] {
        if (marker) marker->remove();
    };
    bool lasting = true;
    try {
        // Looked at again once any commit of the pair that was under way has ended, so that they name what it left.
        PairRecord removal = PairRecord::removal_of(first.path(), second.path());
        bool present = false;
        for (int k = 0; k < 2; ++k) {
            const std::optional<struct stat> status = names[k]->status();
            if (status && S_ISDIR(status->st_mode)) fail("remove", names[k]->path(), EISDIR);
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
        require_removable(names, "remove");
        // A full disk, which a removal is the user's way to free, may have no room for the record. The header goes
        // first, so that a removal cut short then leaves a data file without its header, which a load reads as no
        // dataset.
        if (marker) marker->record(std::move(removal));
        reach_step(9);
        for (int k = 0; k < 2; ++k) {
            if (names[k]->status() && !names[k]->remove()) fail("remove", names[k]->path());
            reach_step(10 + k);
        }
        lasting = !marker || marker->lasting();
        // Where a folder cannot be synced, as on a full disk, the files are gone all the same.
        try {
            for (int k = 0; k < 2; ++k) {
                if (k == 1 && first.folder_path() == second.folder_path()) break;
                if (names[k]->is_open()) sync_folder(*names[k], "write", names[k]->path());
            }
        } catch (const FileError&) {
            lasting = false;
        }
    } catch (...) {
        drop_marker();
        throw;
    }
    drop_marker();
    reach_step(12);
    return {.removed = true, .lasting = lasting};
}

void rename_pair(const Place& from_first_looked, const Place& from_second_looked, const Place& to_first,
                 const Place& to_second) {
    if (!from_first_looked.is_open() || !to_first.is_open()) fail("move", from_first_looked.named());
    const Place from_marker = marker_beside(from_first_looked, "rename"), to_marker = marker_beside(to_first, "rename");
    // Held in the order of their markers' names, so that two programs renaming between the same two pairs never
    // each hold one and wait for the other.
    const bool source_first = from_marker.path() <= to_marker.path();
    const std::string& acting_on = from_first_looked.named();
    const PairHold one(source_first ? from_first_looked : to_first, source_first ? from_marker : to_marker, "rename",
                       acting_on),
        other(source_first ? to_first : from_first_looked, source_first ? to_marker : from_marker, "rename", acting_on);
    // A rename in other letters cut short, which taking the holds has finished, leaves the old pair spelt otherwise:
    // the rename goes on at the names that the folder lists now.
    const Place from_first = as_listed(from_first_looked), from_second = as_listed(from_second_looked);
    const std::string moving = from_first.named() + " to " + resolve_path(to_first.named());
    require_removable({&from_first, &from_second}, "rename");
    if (same_file(from_first, as_listed(to_first))) {
        // The same names in other letters: a look-up that ignores case finds the pair under either spelling also
        // when only one file has been moved, and the marker that both spellings share records the moves, so that the
        // next look at the pair finishes them.
        PairRecord record;
        record.case_rename = true;
        const std::array<const Place*, 2> from{&from_first, &from_second}, to{&to_first, &to_second};
        for (int k = 0; k < 2; ++k) {
            const std::optional<struct stat> source = from[k]->status();
            if (!source) fail("move", moving, ENOENT);
            record.moves[k] = {from[k]->path(), from[k]->beside(to[k]->name()).path(), Identity::of(*source),
                               std::nullopt};
        }
        PairMarker marker(from_marker, FirstTarget::at(from_first));
        marker.record(std::move(record));
        try {
            move_name(from_first, to_first);
        } catch (const FileError&) {
            marker.remove();
            throw;
        }
        reach_step(13);
        try {
            move_name(from_second, to_second);
        } catch (const FileError&) {
            move_name(to_first, from_first);
            marker.remove();
            throw;
        }
        marker.remove();
        return;
    }
    for (const Place* target : {&to_first, &to_second}) {
        if (stands_on_drive(as_listed(*target))) fail("move", moving, EEXIST);
    }
    StagedFile first(to_first), second(to_second);
    stage_as(first, from_first);
    stage_as(second, from_second);
    try {
        commit_pair(first, second);
    } catch (const FileError&) {
        // A commit whose folder could not be synced at its end has put the new pair in place: it goes again, so
        // that the rename is taken back and the old pair alone stands.
        if (to_first.status() || to_second.status()) {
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
        // one goes again, so that a rename that fails leaves the dataset as it was. Where the old header went but
        // its data file stayed, as where the drive had no room to remove that, the header goes back too.
        const bool data_stands = from_second.status().has_value();
        if (data_stands && !from_first.status()) put_back(to_first, from_first);
        if (data_stands) (void)remove_pair(to_first, to_second);
        throw;
    }
}

PairHold::PairHold(const Place& first) { hold(marker_of(first), first, "save", {}); }

PairHold::PairHold(const Place& first, const Place& marker, std::string_view doing, std::string_view acting_on) {
    hold(marker, first, doing, acting_on);
}

void PairHold::hold(Place marker, const Place& first, std::string_view doing, std::string_view acting_on) {
    if (held_here(marker) >= 0) return;
    std::vector<Place> pointers;
    // At the name of its chain where it was taken.
    file_ = take_marker(marker, FirstTarget::at(first), pointers, {.doing = doing, .acting_on = acting_on});
    markers_held_here().push_back({marker, file_.number(), std::move(pointers)});
    marker_ = std::move(marker);
}

PairHold::~PairHold() {
    // A commit of the pair meanwhile has removed the marker already.
    for (MarkerHeldHere& held : markers_held_here()) {
        if (marker_.is_open() && held.marker == marker_) {
            drop_pointers(held.pointers);
            marker_.remove_if_names(file_);
        }
    }
    std::erase_if(markers_held_here(), [this](const MarkerHeldHere& held) { return held.marker == marker_; });
}

namespace {

/// complete_interrupted_pair of the first target `first`, whose marker is `marker`, at `stands`: whether a file stands
/// at a path, or at the name beside the marker.
template <class Stands>
bool complete_interrupted(const std::optional<Place>& marker, const FirstTarget& first, const Stands& stands) {
    bool found = false;
    SettledFiles unsettled;
    if (marker) settle_marker(*marker, &unsettled, &found, first);
    if (unsettled && stands.is_target(unsettled->targets[0]))
        return found && !unsettled->files[0].empty() && stands(unsettled->files[0]);
    return found && stands();
}

/// await_pair of the first target `first`, whose marker is `marker`, named `named` in words.
bool await(const std::optional<Place>& marker, const FirstTarget& first, std::string_view named,
           std::string_view doing) {
    bool waited = false;
    std::optional<struct stat> others;
    MarkerState state;
    try {
        if (marker) state = await_marker(*marker, first, waited, nullptr, &others);
    } catch (const Stopped&) {
        if (doing.empty()) throw;
        refuse_after_stop(named, {.doing = doing});
    }
    // Another user's lock, which may last for good, is no commit that ends.
    if (others && !doing.empty())
        refuse_held_by_others(name_in_chain(*marker, state.place), *others, named, {.doing = doing});
    return waited && !others;
}

/// The marker of the pair whose first target is at `first`, for a reader's look: none where no folder is open.
std::optional<Place> marker_of_looked(const Place& first, std::string_view doing) {
    if (!first.is_open()) return std::nullopt;
    return marker_beside(first, doing.empty() ? "read" : doing);
}

}  // namespace

bool complete_interrupted_pair(std::string_view path) {
    struct AtPath {
        std::string_view path;
        bool is_target(const std::string& target) const { return names_target(path, target); }
        bool operator()(const std::string& file) const { return exists(file); }
        bool operator()() const { return file_exists(path); }
    };
    return complete_interrupted(marker_to_look_at(path), FirstTarget::named(path), AtPath{path});
}

bool complete_interrupted_pair(const Place& first) {
    struct AtPlace {
        const Place& first;
        bool is_target(const std::string& target) const { return is_target_at(first, target); }
        bool operator()(const std::string& file) const { return first.beside(file_name_of(file)).status().has_value(); }
        bool operator()() const { return file_listed_at(first).has_value(); }
    };
    return complete_interrupted(marker_of_looked(first, {}), FirstTarget::at(first), AtPlace{first});
}

bool await_pair(std::string_view path, std::string_view doing) {
    return await(marker_to_look_at(path), FirstTarget::named(path), path, doing);
}

bool await_pair(const Place& first, std::string_view doing) {
    return await(marker_of_looked(first, doing), FirstTarget::at(first), first.named(), doing);
}

}  // namespace kovalt
