#pragma once

// What a pair's marker records of a commit, and how a commit cut short is settled from it. For the file code of this
// folder alone.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_calls.h"
#include "platform/place.h"

namespace kovalt::detail {

/// What a pair's marker records of a commit: for each file its staging name, its target, the staging file's identity
/// and size, the link that keeps the first target's former contents, and the marker's own identity and time of birth,
/// by which a settle knows whether the identities still hold. Fields end in NUL, which no path holds. Markers of
/// earlier versions lack the marker's time of birth, older ones also the sizes and the marker's identity. A removal of
/// the pair records its two targets, the identity of the file that each names (`staged`) and when it last changed, and
/// the marker's identity and time of birth; one of an earlier version, its two targets alone. A rename of the pair to
/// names that differ in letter case alone records each file's name (`staging`), its new one and its identity, and the
/// marker's identity and time of birth.
struct PairRecord {
    struct Move {
        std::string staging, target;
        Identity staged;
        /// Unknown in a marker of an earlier version.
        std::optional<std::int64_t> size;
        /// For a removal, when the status of the file that it removes last changed (changed_at), so that one written
        /// since, as by a copy over it, is known as put back.
        std::int64_t changed = 0;
    };
    std::array<Move, 2> moves;
    std::string backup;
    std::optional<Identity> marker;
    /// When the marker was made (born_at), where its file system keeps that: a copy of the folder made once the
    /// marker was gone may have been given the marker's identity, but never this.
    std::optional<std::int64_t> marker_born;
    /// The two targets are being removed.
    bool removal = false;
    /// The two files are being given their targets' names, which differ from theirs in letter case alone.
    bool case_rename = false;

    static PairRecord removal_of(std::string first, std::string second);

    /// Names the marker open as `file`, of the status `status`, as the one that holds the record.
    void name_marker(const Descriptor& file, const struct stat& status);
    /// Whether the marker open as `file`, of the status `status`, is the one that the record names, and not a copy of
    /// it: false also where the record names none.
    bool names_marker(const Descriptor& file, const struct stat& status) const;

    std::string encode() const;
    /// None if the text is a record of no version known here.
    static std::optional<PairRecord> decode(std::string_view text);

    /// The record of a marker that was moved or copied with its folder into `folder`: the files that were beside it
    /// are sought beside it still.
    void move_to(const std::filesystem::path& folder);
};

/// The record that the marker `marker` holds as `text`, with its files sought beside it. None if it is of no
/// version known here.
std::optional<PairRecord> record_in(std::string_view text, const std::string& marker);

/// When a file's status last changed, in nanoseconds: a write, a new link or a new mode changes it.
inline std::int64_t changed_at(const struct stat& status) {
    return std::int64_t{status.st_ctim.tv_sec} * 1'000'000'000 + status.st_ctim.tv_nsec;
}

/// The name beside `marker` that a record's `path` gives, as the marker's look opened its folder; none (a place where
/// nothing stands) for a path elsewhere, which no commit of the pair records.
Place beside_marker(const Place& marker, const std::string& path);

/// Whether the file at `file` is the one that the move staged.
bool holds_staged(const Place& file, const PairRecord::Move& move);

/// Settles a pair that a commit or an earlier settle left cut short: with its staged files in place, or else with the
/// former pair. A removal cut short is finished, removing only the files that it recorded, and so is a rename in
/// letter case. `identities_hold` is false where the folder was copied, and files are known by other facts. Every
/// change is made at the folder of `marker`, the place of the marker that holds the record, as its look opened it.
void settle(const PairRecord& record, bool identities_hold, const Place& marker);

/// The files that hold what the two targets hold once the pair is settled, changing nothing: empty for the first
/// target where settling removes it, and for each that a removal, once finished, removes. Judged beside `marker`.
std::array<std::string, 2> files_once_settled(const PairRecord& record, bool identities_hold, const Place& marker);

/// Calls the commit's test seam at `step` (see commit_pair_seam).
void reach_step(int step);

}  // namespace kovalt::detail
