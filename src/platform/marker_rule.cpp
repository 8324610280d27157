#include "platform/marker_rule.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/file_calls.h"
#include "platform/marker_names.h"
#include "platform/staging_names.h"

namespace kovalt::detail {
namespace {

namespace fs = std::filesystem;

/// Whether the user `user` is a member of the group `group`, as far as this system knows its users.
bool in_group(uid_t user, gid_t group) {
    if (user == geteuid()) {
        if (getegid() == group) return true;
        std::vector<gid_t> groups(std::max(getgroups(0, nullptr), 0));
        groups.resize(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0));
        return std::ranges::find(groups, group) != groups.end();
    }
    std::array<char, 1 << 14> text{};
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(user, &entry, text.data(), text.size(), &found) != 0 || found == nullptr) return false;
    if (found->pw_gid == group) return true;
    int count = 64;
    std::vector<gid_t> groups(count);
    if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(count);
        if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return false;
    }
    groups.resize(count);
    return std::ranges::find(groups, group) != groups.end();
}

/// Those who may write a marker, and so record in it what a settle of it does: its owner, who made it in its folder
/// and may change its mode; the members of its group and everyone, as its mode allows; and the superuser.
struct Writers {
    std::optional<uid_t> owner;
    std::optional<gid_t> group;
    bool everyone = false;

    static Writers by_mode(const struct stat& status) {
        return {.group = (status.st_mode & S_IWGRP) != 0 ? std::optional(status.st_gid) : std::nullopt,
                .everyone = (status.st_mode & S_IWOTH) != 0};
    }
};

/// Whether all of `writers` may already write or replace each of the files at `paths` in the folder with the status
/// `folder`, or make one where none stands, so that settling what they record gives them no power over those files
/// that they lack. A drive that keeps no modes, or a share whose every file is writable by all, shows the marker
/// writable by all, but its folder and every file of the pair as well; a group's umask makes the marker of an earlier
/// version writable by the group, as are the pair's files and its folder. In a folder where only a file's owner may
/// replace it (the sticky bit), what anyone may write is no one's to record.
bool may_change_already(const Writers& writers, const Place& marker, const struct stat& folder,
                        std::span<const std::string> paths) {
    const bool sticky = (folder.st_mode & S_ISVTX) != 0;
    const auto folder_lets_group = [&folder](gid_t group) {
        return (folder.st_mode & S_IWOTH) != 0 || ((folder.st_mode & S_IWGRP) != 0 && folder.st_gid == group);
    };
    return std::ranges::all_of(paths, [&](const std::string& path) {
        if (path.empty()) return true;
        const std::optional<struct stat> file = marker.beside(fs::path(path).filename()).status();
        // A name where nothing stands is made by whoever may write the folder; the owner made the marker there.
        if (!file) {
            return (!writers.everyone || (folder.st_mode & S_IWOTH) != 0) &&
                   (!writers.group || folder_lets_group(*writers.group));
        }
        const mode_t mode = file->st_mode;
        const bool anyone_writes = (mode & S_IWOTH) != 0;
        const auto group_writes = [&](gid_t group) { return (mode & S_IWGRP) != 0 && file->st_gid == group; };
        const bool owner_may = !writers.owner || *writers.owner == 0 || *writers.owner == file->st_uid ||
                               anyone_writes || ((mode & S_IWGRP) != 0 && in_group(*writers.owner, file->st_gid)) ||
                               !sticky_bit_keeps(*writers.owner, file->st_uid, folder);
        const bool group_may = !writers.group || anyone_writes || group_writes(*writers.group) ||
                               (!sticky && folder_lets_group(*writers.group));
        const bool everyone_may = !writers.everyone || anyone_writes || (!sticky && (folder.st_mode & S_IWOTH) != 0);
        return owner_may && group_may && everyone_may;
    });
}

/// Whether a marker's name, or a later one of its chain, is that of the pair whose first target is `target`.
bool named_after(const std::string& marker, const std::string& target) {
    const std::string own = fs::path(marker_of(target)).filename(), name = fs::path(marker).filename();
    return name == own ||
           (name.starts_with(own + '-') && name.size() > own.size() + 1 &&
            std::ranges::all_of(name.substr(own.size() + 1), [](char c) { return c >= '0' && c <= '9'; }));
}

}  // namespace

bool could_replace(const struct stat& status, const struct stat& folder, std::span<const Place> files) {
    return std::ranges::none_of(files, [&status, &folder](const Place& file) {
        const std::optional<struct stat> named = file.status();
        return named && sticky_bit_keeps(status.st_uid, named->st_uid, folder);
    });
}

Origin origin_of(const PairRecord& record, const Place& marker, const struct stat& status) {
    if (!S_ISREG(status.st_mode) || status.st_nlink > 1) return Origin::none;
    const fs::path folder = marker.folder_path();
    const auto beside = [&folder](const std::string& path) {
        const fs::path name = fs::path(path).filename();
        return fs::path(path).parent_path() == folder && !name.empty() && name != "." && name != "..";
    };
    const auto staged = [&beside](const std::string& path) {
        return beside(path) && staging_origin(fs::path(path).filename().string()).has_value();
    };
    const auto in_other_case = [&beside](const PairRecord::Move& move) {
        return beside(move.staging) && move.staging != move.target &&
               lower_case(fs::path(move.staging).filename()) == lower_case(fs::path(move.target).filename());
    };
    const auto& [first, second] = record.moves;
    const bool names_its_targets =
        beside(first.target) && named_after(marker.name(), first.target) && beside(second.target) &&
        second.target != first.target &&
        lower_case(fs::path(second.target).stem()) == lower_case(fs::path(first.target).stem()) &&
        !fs::path(second.target).filename().string().starts_with(staging_prefix);
    const bool names_its_pair =
        names_its_targets &&
        (record.removal || (record.case_rename && in_other_case(first) && in_other_case(second)) ||
         (!record.case_rename && staged(first.staging) && staged(second.staging) && first.staging != second.staging &&
          (record.backup.empty() ||
           (staged(record.backup) && record.backup != first.staging && record.backup != second.staging))));
    if (!names_its_pair) return Origin::none;
    const std::array<std::string, 5> paths{first.staging, first.target, second.staging, second.target, record.backup};
    struct stat place {};
    if (fstat(marker.at(), &place) != 0)
        return (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 ? Origin::commit : Origin::none;
    if (!may_change_already(Writers::by_mode(status), marker, place, paths)) return Origin::none;
    return status.st_uid == geteuid() || may_change_already({.owner = status.st_uid}, marker, place, paths)
               ? Origin::commit
               : Origin::others_files;
}

}  // namespace kovalt::detail
