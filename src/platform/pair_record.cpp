#include "platform/pair_record.h"

#include <charconv>
#include <span>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovalt::detail {
namespace {

namespace fs = std::filesystem;

/// Whether the folder of `name` lists it as it is spelt. On a drive that ignores case, a look finds a file under
/// either spelling of a rename in letter case alone, so only the listing tells which of its moves were made.
bool listed_as_spelt(const Place& name) {
    const Descriptor folder = name.folder_to_read();
    DIR* listing = folder.is_open() ? fdopendir(dup(folder.number())) : nullptr;
    if (listing == nullptr) return false;
    bool listed = false;
    while (const dirent* entry = readdir(listing)) {
        if (name.name() == entry->d_name) {
            listed = true;
            break;
        }
    }
    closedir(listing);
    return listed;
}

/// How settle leaves a pair, wherever the commit or an earlier settle was cut short: with its staged files in place, or
/// else with the former pair. A staged file is known by its identity while the folder keeps those, and in a copy of the
/// folder, where every identity changes, by facts that a copy keeps: a staging name that is gone, while its target has
/// the staged size, was renamed into place; and a rollback, once begun, has taken the backup of the first target, or
/// the first target itself where it had no former contents.
struct Settlement {
    std::array<bool, 2> is_staged{}, is_in_place{};
    bool rolled_back = false, forward = false;

    Settlement(const PairRecord& record, bool identities_hold, const Place& marker) {
        const auto at = [&marker](const std::string& path) { return beside_marker(marker, path); };
        const auto exists_at = [&at](const std::string& path) { return at(path).status().has_value(); };
        const auto has_size = [&at](const std::string& path, const PairRecord::Move& move) {
            const std::optional<struct stat> status = at(path).status();
            return status && S_ISREG(status->st_mode) && (!move.size || status->st_size == *move.size);
        };
        const auto staged = [&](const PairRecord::Move& move) {
            return holds_staged(at(move.staging), move) || (!identities_hold && has_size(move.staging, move));
        };
        const auto in_place = [&](const PairRecord::Move& move) {
            return holds_staged(at(move.target), move) ||
                   (!identities_hold && !exists_at(move.staging) && has_size(move.target, move));
        };
        const PairRecord::Move& first = record.moves[0];
        rolled_back =
            record.backup.empty() ? !exists_at(first.staging) && !exists_at(first.target) : !exists_at(record.backup);
        for (int k = 0; k < 2; ++k) {
            is_staged[k] = staged(record.moves[k]);
            is_in_place[k] = !is_staged[k] && in_place(record.moves[k]);
        }
        forward = !rolled_back && (is_staged[0] || is_in_place[0]) && (is_staged[1] || is_in_place[1]);
    }

    /// The files that hold what the two targets hold once settled, changing nothing: empty for the first target where
    /// settling removes it.
    std::array<std::string, 2> settled_files(const PairRecord& record) const {
        const auto& [first, second] = record.moves;
        if (forward) {
            return {is_staged[0] ? first.staging : first.target, is_staged[1] ? second.staging : second.target};
        }
        if (!rolled_back && !record.backup.empty()) return {record.backup, second.target};
        return {!rolled_back && is_in_place[0] ? std::string() : first.target, second.target};
    }
};

constexpr std::string_view commit_kind = "pair", removal_kind = "remove", case_kind = "case";

/// Whether a removal, finishing now, removes the file at the move's target: the one that it recorded, unchanged since,
/// unless the identities tell nothing.
bool to_be_removed(const PairRecord::Move& move, bool identities_hold, const Place& marker) {
    const std::optional<struct stat> status = beside_marker(marker, move.target).status();
    return status &&
           (!identities_hold || (Identity::of(*status) == move.staged && changed_at(*status) == move.changed));
}

}  // namespace

PairRecord PairRecord::removal_of(std::string first, std::string second) {
    PairRecord record;
    record.moves[0].target = std::move(first);
    record.moves[1].target = std::move(second);
    record.removal = true;
    return record;
}

void PairRecord::name_marker(const Descriptor& file, const struct stat& status) {
    marker = Identity::of(status);
    marker_born = born_at(file);
}

bool PairRecord::names_marker(const Descriptor& file, const struct stat& status) const {
    return marker == Identity::of(status) && (!marker_born || marker_born == born_at(file));
}

std::string PairRecord::encode() const {
    std::string text;
    const auto add = [&text](std::string_view field) { text.append(field).push_back('\0'); };
    add(removal ? removal_kind : case_rename ? case_kind : commit_kind);
    for (const Move& move : moves) {
        if (!removal) add(move.staging);
        for (const std::string& field :
             {move.target, std::to_string(move.staged.device), std::to_string(move.staged.inode)}) {
            add(field);
        }
        if (removal) add(std::to_string(move.changed));
        if (!removal && !case_rename) add(std::to_string(move.size.value()));
    }
    if (!removal && !case_rename) add(backup);
    add(std::to_string(marker.value().device));
    add(std::to_string(marker.value().inode));
    add(marker_born ? std::to_string(*marker_born) : std::string());
    return text;
}

std::optional<PairRecord> PairRecord::decode(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        if (end == std::string_view::npos) return std::nullopt;
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    const auto number = [](std::string_view field, auto& value) {
        return std::from_chars(field.data(), field.data() + field.size(), value).ec == std::errc();
    };
    // The marker's time of birth ends the record, empty where its file system keeps none; the version before lacks it.
    std::optional<std::int64_t> born;
    if (!fields.empty() && fields.size() == (fields[0] == commit_kind ? 15 : 12)) {
        if (!fields.back().empty() && !number(fields.back(), born.emplace())) return std::nullopt;
        fields.pop_back();
    }
    // A removal of an earlier version names its two targets alone.
    if (fields.size() == 3 && fields[0] == removal_kind)
        return removal_of(std::string(fields[1]), std::string(fields[2]));
    PairRecord record;
    record.removal = fields.size() == 11 && fields[0] == removal_kind;
    record.case_rename = fields.size() == 11 && fields[0] == case_kind;
    const bool earlier = fields.size() == 10 && fields[0] == commit_kind;
    if (!record.removal && !record.case_rename && !earlier && (fields.size() != 14 || fields[0] != commit_kind))
        return std::nullopt;
    record.marker_born = born;
    const int per_move = record.removal || record.case_rename || earlier ? 4 : 5;
    for (int k = 0; k < 2; ++k) {
        Move& move = record.moves[k];
        std::span<const std::string_view> own = std::span(fields).subspan(1 + per_move * k, per_move);
        if (!record.removal) {
            move.staging = own[0];
            own = own.subspan(1);
        }
        move.target = own[0];
        if (!number(own[1], move.staged.device) || !number(own[2], move.staged.inode)) return std::nullopt;
        if (own.size() > 3 && !number(own[3], record.removal ? move.changed : move.size.emplace())) return std::nullopt;
    }
    if (!record.removal && !record.case_rename) record.backup = fields[1 + 2 * per_move];
    if (!earlier) {
        Identity& marker = record.marker.emplace();
        if (!number(fields[fields.size() - 2], marker.device) || !number(fields.back(), marker.inode))
            return std::nullopt;
    }
    return record;
}

void PairRecord::move_to(const fs::path& folder) {
    const fs::path former = fs::path(moves[0].target).parent_path();
    if (former == folder) return;
    for (std::string* path : {&moves[0].staging, &moves[0].target, &moves[1].staging, &moves[1].target, &backup}) {
        if (!path->empty() && fs::path(*path).parent_path() == former)
            *path = (folder / fs::path(*path).filename()).string();
    }
}

std::optional<PairRecord> record_in(std::string_view text, const std::string& marker) {
    std::optional<PairRecord> record = PairRecord::decode(text);
    if (record) record->move_to(fs::path(marker).parent_path());
    return record;
}

Place beside_marker(const Place& marker, const std::string& path) {
    const fs::path named = path;
    if (named.parent_path() != fs::path(marker.path()).parent_path() || !named.has_filename()) return Place();
    return marker.beside(named.filename());
}

bool holds_staged(const Place& file, const PairRecord::Move& move) {
    const std::optional<struct stat> status = file.status();
    return status && Identity::of(*status) == move.staged;
}

void settle(const PairRecord& record, bool identities_hold, const Place& marker) {
    // Every change is made at the marker's folder as the look opened it, whatever stands at its path meanwhile, to the
    // names that the record gives beside the marker: a record that names anything else is no commit of the pair.
    const auto at = [&marker](const std::string& path) { return beside_marker(marker, path); };
    const auto move_at = [&at](const std::string& from, const std::string& to) {
        const Place source = at(from), target = at(to);
        return renameat(source.at(), source.name().c_str(), target.at(), target.name().c_str());
    };
    const auto remove_at = [&at](const std::string& path) { return at(path).remove() ? 0 : -1; };
    const auto change = [](int result, const std::string& path) {
        if (result != 0) fail("replace", path);
        reach_step(8);
    };
    const Settlement plan(record, identities_hold, marker);
    const auto& [is_staged, is_in_place, rolled_back, forward] = plan;
    const PairRecord::Move& first = record.moves[0];
    if (record.removal) {
        // Files put back at the targets' names since are kept.
        for (const PairRecord::Move& move : record.moves) {
            if (to_be_removed(move, identities_hold, marker)) change(remove_at(move.target), move.target);
        }
    } else if (record.case_rename) {
        for (const PairRecord::Move& move : record.moves) {
            const Place staging = at(move.staging);
            const bool moves = (identities_hold ? holds_staged(staging, move) : staging.status().has_value()) &&
                               listed_as_spelt(staging) && !listed_as_spelt(at(move.target));
            if (moves) change(move_at(move.staging, move.target), move.target);
        }
    } else if (forward) {
        for (int k = 0; k < 2; ++k) {
            const PairRecord::Move& move = record.moves[k];
            if (is_staged[k]) change(move_at(move.staging, move.target), move.target);
        }
        if (!record.backup.empty()) change(remove_at(record.backup), record.backup);
    } else {
        // The former first target goes back before the staged files go, so that a settle cut short meanwhile is
        // known to be rolling back.
        if (!rolled_back && !record.backup.empty()) {
            change(move_at(record.backup, first.target), first.target);
            // Renaming one link of a file onto another leaves both.
            if (at(record.backup).status()) change(remove_at(record.backup), record.backup);
        } else if (!rolled_back && is_in_place[0]) {
            change(remove_at(first.target), first.target);
        }
        for (int k = 0; k < 2; ++k) {
            if (is_staged[k]) change(remove_at(record.moves[k].staging), record.moves[k].staging);
        }
    }
    const Descriptor folder = marker.folder_to_read();
    if (!folder.is_open() || fsync(folder.number()) != 0) fail("write", first.target);
}

std::array<std::string, 2> files_once_settled(const PairRecord& record, bool identities_hold, const Place& marker) {
    const auto exists_at = [&marker](const std::string& path) {
        return beside_marker(marker, path).status().has_value();
    };
    std::array<std::string, 2> files;
    if (record.removal || record.case_rename) {
        for (int k = 0; k < 2; ++k) {
            const PairRecord::Move& move = record.moves[k];
            if (record.case_rename) {
                files[k] = exists_at(move.target) ? move.target : move.staging;
            } else if (exists_at(move.target) && !to_be_removed(move, identities_hold, marker)) {
                files[k] = move.target;
            }
        }
        return files;
    }
    return Settlement(record, identities_hold, marker).settled_files(record);
}

}  // namespace kovalt::detail
