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

/// Keeps a file's present contents (or its absence) while it is replaced, to be restored or dropped, in the folder
/// that the commit looked at. The name of the copy is chosen first, so that a pair's marker can name it before it
/// exists.
class Backup {
public:
    explicit Backup(Place target) : target_(std::move(target)) {
        // A drive's cache of names may still answer for a first target that was removed under another spelling.
        if (!target_.status() || !stands_on_drive(target_.path())) return;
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
/// folder is known. Refuses to `doing` the pair where another user's link stands in place of a folder on the way, or
/// where another folder stands at the path since the look.
std::optional<Place> marker_at_look(const std::string& name, std::string_view doing) {
    std::optional<WriteTarget> target = write_target(name);
    if (!target) return std::nullopt;
    // Another user's link at the name leads no marker elsewhere: the marker stays beside the name.
    if (target->others_link) target = name_target(name);
    refuse_unwritable(target, doing, name);
    const std::string marker = marker_of(target->path);
    Place place(folder_as_looked_at(*target), fs::path(marker).parent_path(), fs::path(marker).filename());
    if (!place.is_open()) refuse_replaced_folder(place.folder_path(), name, {.doing = doing});
    return place;
}

/// A name of a pair as a removal finds it: the name itself (name_from_root), in its folder as the look opened it,
/// where every later step on it acts. Refuses to `doing` the pair whose first target is `first` where another folder,
/// or a link, took the folder's place during the look.
struct NameAtLook {
    /// As resolve_path spells it.
    std::string name;
    WriteTarget target;
    Place place;
};

NameAtLook name_at_look(std::string_view path, std::string_view doing, std::string_view first) {
    const std::string spelt_name = resolve_path(path);
    NameAtLook name{spelt_name, name_from_root(spelt_name, doing), {}};
    if (!name.target.folder) return name;
    const fs::path spelt = name.target.path;
    name.place = Place(folder_as_looked_at(name.target), spelt.parent_path(), spelt.filename());
    if (!name.place.is_open()) refuse_replaced_folder(name.place.folder_path(), first, {.doing = doing});
    return name;
}

/// Throws the FileError of a removal, before it records anything, where this user may not remove a file of `names`
/// that stands: it may write the folder, as the look opened it, and, where only a file's owner may remove it (the
/// sticky bit), owns the file or the folder, or is the superuser.
void require_removable(const std::array<NameAtLook, 2>& names) {
    for (const NameAtLook& name : names) {
        if (!name.target.status) continue;
        struct stat place {};
        if (!name.place.is_open() || faccessat(name.place.at(), ".", W_OK | X_OK, AT_EACCESS) != 0 ||
            fstat(name.place.at(), &place) != 0)
            fail("remove", name.target.path);
        if (sticky_bit_keeps(geteuid(), name.target.status->st_uid, place)) fail("remove", name.target.path, EPERM);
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
    PairMarker marker(first_target.beside(file_name_of(marker_of(first_path))), {first_path, first_path});
    PairRecord record;
    for (int k = 0; k < 2; ++k) {
        StagedFile& file = k == 0 ? first : second;
        file.target_ = file.target_.beside(file_name_of(listed_spelling(file.target_.path())));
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

Removal remove_pair(std::string_view first, std::string_view second) {
    // Looked at once, before the marker is taken, where another user's link in place of a folder would lead it too;
    // every later step acts in the folders that this look opened.
    std::array<NameAtLook, 2> names{name_at_look(first, "remove", first), name_at_look(second, "remove", first)};
    const bool stood = names[0].target.status || names[1].target.status;
    const std::optional<Place> marker_path = marker_at_look(names[0].name, "remove");
    if (!marker_path) fail("remove", names[0].name);
    if (!stood && !marker_path->status()) return {};  // nothing to remove, and no commit of the pair to wait for
    std::optional<PairMarker> marker;
    try {
        marker.emplace(*marker_path, FirstTarget{names[0].name, std::string(first)}, PairStep{.doing = "remove"});
    } catch (const DiskFull&) {
        // Where no marker can be made for want of room, none stands, and no commit of the pair is under way: the
        // removal goes on unrecorded, as below.
        if (marker_path->status()) throw;
    }
    // A removal that cannot finish leaves no record that would remove files later, nor its marker.
    const auto drop_marker = [&marker] {
        if (marker) marker->remove();
    };
    bool lasting = true;
    try {
        // Looked at again once any commit of the pair that was under way has ended, so that they name what it left.
        for (NameAtLook& name : names) name.target.status = name.place.status();
        PairRecord removal = PairRecord::removal_of(names[0].target.path, names[1].target.path);
        bool present = false;
        for (int k = 0; k < 2; ++k) {
            const std::optional<struct stat>& status = names[k].target.status;
            if (status && S_ISDIR(status->st_mode)) fail("remove", names[k].target.path, EISDIR);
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
        require_removable(names);
        // A full disk, which a removal is the user's way to free, may have no room for the record. The header goes
        // first, so that a removal cut short then leaves a data file without its header, which a load reads as no
        // dataset.
        if (marker) marker->record(std::move(removal));
        reach_step(9);
        for (int k = 0; k < 2; ++k) {
            const Place& name = names[k].place;
            if (name.status() && !name.remove()) fail("remove", names[k].target.path);
            reach_step(10 + k);
        }
        lasting = !marker || marker->lasting();
        // Where a folder cannot be synced, as on a full disk, the files are gone all the same.
        try {
            for (int k = 0; k < 2; ++k) {
                if (k == 1 && names[0].place.folder_path() == names[1].place.folder_path()) break;
                if (names[k].place.is_open()) sync_folder(names[k].place, "write", names[k].target.path);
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

void rename_pair(std::string_view from_first, std::string_view from_second, std::string_view to_first,
                 std::string_view to_second) {
    const std::optional<std::string> from_marker = marker_for(from_first), to_marker = marker_for(to_first);
    if (!from_marker || !to_marker) fail("move", resolve_path(from_first));
    // Looked at before the holds take the markers, where another user's link in place of a folder would lead them too.
    for (const std::string_view path : {from_first, from_second, to_first, to_second})
        name_from_root(resolve_path(path), "rename");
    // Held in the order of their markers' names, so that two programs renaming between the same two pairs never
    // each hold one and wait for the other.
    const bool source_first = *from_marker <= *to_marker;
    const PairHold one(source_first ? from_first : to_first, "rename", from_first),
        other(source_first ? to_first : from_first, "rename", from_first);
    const std::string moving = resolve_path(from_first) + " to " + resolve_path(to_first);
    require_removable(
        {name_at_look(from_first, "rename", from_first), name_at_look(from_second, "rename", from_first)});
    if (same_file(from_first, to_first)) {
        // The same names in other letters: a look-up that ignores case finds the pair under either spelling also
        // when only one file has been moved, and the marker that both spellings share records the moves, so that the
        // next look at the pair finishes them.
        const std::string spelled = resolve_path(from_first);
        PairRecord record;
        record.case_rename = true;
        const std::array<std::string_view, 2> from{from_first, from_second}, to{to_first, to_second};
        for (int k = 0; k < 2; ++k) {
            const WriteTarget source = name_from_root(resolve_path(from[k]), "rename");
            if (!source.status) fail("move", moving, ENOENT);
            record.moves[k] = {source.path, (fs::path(source.path).parent_path() / file_name_of(to[k])).string(),
                               Identity::of(*source.status), std::nullopt};
        }
        PairMarker marker(*marker_at_look(spelled, "rename"), {spelled, std::string(from_first)});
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
                return name_from_root(resolve_path(path), "rename").status.has_value();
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

PairHold::PairHold(const Place& first) {
    hold(first.beside(file_name_of(marker_of(first.path()))), first.path(), first.named(), "save", {});
}

PairHold::PairHold(std::string_view first, std::string_view doing, std::string_view acting_on) {
    // Which refuses another user's link on the way, that would lead the marker too.
    const std::string name = resolve_path(first);
    name_from_root(name, doing);
    if (std::optional<Place> marker = marker_at_look(name, doing))
        hold(std::move(*marker), name, std::string(first), doing, acting_on);
}

void PairHold::hold(Place marker, std::string first_path, std::string first_words, std::string_view doing,
                    std::string_view acting_on) {
    if (held_here(marker) >= 0) return;
    std::vector<Place> pointers;
    // At the name of its chain where it was taken.
    file_ = take_marker(marker, {std::move(first_path), std::move(first_words)}, pointers,
                        {.doing = doing, .acting_on = acting_on});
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

bool complete_interrupted_pair(std::string_view path) {
    const std::optional<Place> marker = marker_to_look_at(path);
    bool found = false;
    SettledFiles unsettled;
    if (marker) settle_marker(*marker, &unsettled, &found, FirstTarget::named(path));
    if (unsettled && names_target(path, unsettled->targets[0])) return found && exists(unsettled->files[0]);
    return found && file_exists(path);
}

bool await_pair(std::string_view path, std::string_view doing) {
    const std::optional<Place> marker = marker_to_look_at(path);
    bool waited = false;
    try {
        if (marker) await_marker(*marker, FirstTarget::named(path), waited);
    } catch (const Stopped&) {
        if (doing.empty()) throw;
        refuse_after_stop(path, {.doing = doing});
    }
    return waited;
}

}  // namespace kovalt
