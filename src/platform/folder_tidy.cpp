#include "platform/folder_tidy.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/pair_marker.h"
#include "platform/pair_record.h"
#include "platform/staging_names.h"

namespace kovalt::detail {
namespace {

namespace fs = std::filesystem;

/// The part of a staging name that tells the process that made it: all but its random bits, or an earlier count.
std::string_view process_part(std::string_view name) { return name.substr(0, name.rfind('-')); }

/// Whether the file at `file`, at a staging name, is the marker of a commit that moved it there to remove it, as a
/// marker is removed, once both of the commit's staged files stood at their targets: what is left of a whole pair,
/// and no staged file of one that is not whole.
bool marker_of_whole_pair(const Place& file) {
    const Descriptor opened = open_marker(file);
    struct stat status {};
    if (!opened.is_open() || fstat(opened.number(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0)
        return false;
    const std::optional<std::string> text = text_of(opened, status);
    const std::optional<PairRecord> record = text ? record_in(*text, file.path()) : std::nullopt;
    return record && !record->removal && !record->case_rename &&
           std::ranges::all_of(record->moves, [&file](const PairRecord::Move& move) {
               return holds_staged(beside_marker(file, move.target), move);
           });
}

}  // namespace

void tidy_folder(const Place& target) {
    // Listed, looked at and removed in the folder that the writer's look opened, whatever stands at its path since.
    const Descriptor listed = target.folder_to_read();
    DIR* listing = listed.is_open() ? fdopendir(dup(listed.number())) : nullptr;
    if (listing == nullptr) return;
    std::vector<Place> markers, pointers, stale;
    // Files of ended processes that hold a first target's former contents, and the others that they left.
    std::vector<std::string> former, others;
    const std::time_t day_ago = std::time(nullptr) - 24 * 60 * 60;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(staging_prefix)) continue;
        const Place here = target.beside(std::string(name));
        // What only has a marker's prefix, as a file of an earlier version's dataset of such a name, is no marker.
        if (is_marker_name(name)) {
            markers.push_back(here);
        } else if (is_pointer_name(name)) {
            pointers.push_back(here);
        } else if (const std::optional<StagingOrigin> origin = staging_origin(name);
                   origin && !process_runs(origin->pid)) {
            if (is_kept_name(name)) {
                former.emplace_back(name);
            } else if (!marker_of_whole_pair(here)) {
                others.emplace_back(name);
            }
            if (const std::optional<struct stat> status = here.status(); status && S_ISREG(status->st_mode) &&
                                                                         status->st_uid == geteuid() &&
                                                                         (origin->here || status->st_mtime < day_ago))
                stale.push_back(here);
        }
    }
    closedir(listing);
    for (const Place& marker : markers) settle_marker(marker);
    // A pointer of this user's goes once the name of the chain that it points at is free.
    for (const Place& pointer : pointers) {
        const Place chain = pointer.beside(pointer.name().substr(0, pointer.name().size() - 18));
        const std::optional<int> place = pointer_place(pointer);
        if (const std::optional<struct stat> status = pointer.status();
            place && !name_in_chain(chain, *place).status() && status && status->st_uid == geteuid())
            pointer.remove();
    }
    // A marker that could not be settled yet may name a staged file or a backup as old as the file it keeps.
    std::vector<std::string> kept;
    for (const Place& marker : markers) {
        const std::optional<struct stat> status = marker.status();
        if (!status) continue;
        std::optional<std::vector<std::string>> named = files_named_by(marker);
        // One of this user's whose record cannot be read may name any of them, and all stay. Another user's stands
        // only for a commit of theirs, whose staged files are theirs: it keeps none of this user's, and the tidy goes
        // on.
        if (!named && status->st_uid == geteuid()) return;
        if (!named) continue;
        kept.insert(kept.end(), named->begin(), named->end());
    }
    // A pair's commit keeps its first target's former contents aside until both its staged files are in place. Where
    // those stand beside a staged file of the same process and no marker names them, the pair is not whole, and
    // nothing is left to tell how it was meant to be: what they hold is all that is left of the old pair or the new
    // one, and they stay.
    const auto still_there = [&target](const std::string& name) { return target.beside(name).status().has_value(); };
    std::vector<std::string_view> not_whole;
    for (const std::string& name : former) {
        const std::string_view process = process_part(name);
        if (std::ranges::find(kept, name) == kept.end() && still_there(name) &&
            std::ranges::any_of(
                others, [&](const std::string& other) { return process_part(other) == process && still_there(other); }))
            not_whole.push_back(process);
    }
    const auto of_a_pair_not_whole = [&not_whole](const std::string& name) {
        return std::ranges::find(not_whole, process_part(name)) != not_whole.end();
    };
    for (const Place& file : stale) {
        if (std::ranges::find(kept, file.name()) != kept.end() || of_a_pair_not_whole(file.name())) continue;
        // Removed only where the name still names the file that was looked at, as another user may put anything there
        // meanwhile.
        const Descriptor held = file.open(O_PATH | O_NOFOLLOW);
        struct stat status {};
        if (held.is_open() && fstat(held.number(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == geteuid())
            file.remove_if_names(held);
    }
}

}  // namespace kovalt::detail
