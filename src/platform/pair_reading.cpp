#include "platform/pair_reading.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/file_calls.h"
#include "platform/pair_marker.h"
#include "platform/paths.h"
#include "platform/progress.h"

namespace kovalt {

void (*pair_reading_seam)(int step) = nullptr;

namespace detail {

void reach_reading_step(int step) {
    if (pair_reading_seam != nullptr) pair_reading_seam(step);
}

}  // namespace detail

using namespace detail;

namespace {

/// What a look at the marker finds where this program holds the pair: held, at the name of its chain where it holds it,
/// which stays so while the pair is read.
MarkerState held_before(const Place& marker) {
    Place held_as;
    return held_here(marker, &held_as) >= 0
               ? MarkerState{.present = true, .held = true, .place = place_in_chain(held_as.name())}
               : no_marker;
}

/// Whether a load goes no further for what stands at the name `marker` of a marker's chain and is no marker: one of
/// the user's own, which the user is to remove; another user's, as anything that others may put in a folder that they
/// may write, is their input, and the pair is read as it stands.
bool stops_a_load(const Place& marker) {
    const std::optional<struct stat> status = marker.status();
    return !status || status->st_uid == geteuid();
}

}  // namespace

// While a commit's marker is absent, or stays as it was and unheld, its two targets name one pair. So two files that
// their names still name after such a look, which followed both opens, are one pair. With no commit under way, that
// look is the only one. A marker that stays unsettled, as one in a folder that this user may not change, has the pair
// that settling would leave read in its place, with the targets' names, where these are its targets.
InputPair open_pair_at(const Place& first, const Place& second, InputFile (*open)(const Place&)) {
    const Place marker = marker_of(first);
    const FirstTarget target = FirstTarget::at(first);
    const std::array<const Place*, 2> places{&first, &second};
    MarkerState before = held_before(marker);
    bool failed_before = false, waited = false;
    std::optional<WaitingMessage> window;
    for (int round = 0;; ++round) {
        SettledFiles settled;
        if (round > 0) before = await_marker(marker, target, waited, &settled);
        if (round > 2) {
            if (!window)
                window.emplace(
                    fmt::format("Waiting for the hidden files beside {} to stop changing ...", first.named()));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            checkpoint();
        }
        if (before.stranger) {
            if (const Place at = name_in_chain(marker, before.place); stops_a_load(at))
                refuse_stranger(at, "open file", first.named());
        }
        if (settled && !(is_target_at(first, settled->targets[0]) && is_target_at(second, settled->targets[1])))
            settled.reset();
        // Where the marker stays unsettled, the files that settling would leave stand beside the targets meanwhile.
        std::array<Place, 2> at{first, second};
        if (settled) {
            if (settled->files[0].empty() && settled->files[1].empty()) fail("open", first.named(), ENOENT);
            if (settled->files[0].empty())
                throw FileError(fmt::format("Unable to open file {}: it was left half saved.", first.named()));
            for (int k = 0; k < 2; ++k) at[k] = places[k]->beside(file_name_of(settled->files[k]));
        }
        const auto open_one = [&](int k) {
            InputFile file = open(at[k]);
            file.name_as(places[k]->named());
            return file;
        };
        try {
            InputFile opened = open_one(0);
            reach_reading_step(1);
            InputFile other = open_one(1);
            const Identity first_file{opened.device(), opened.inode()};
            const bool same = look_at_marker(marker, target, settled ? nullptr : &first_file) == before;
            if (same && opened.named_at(at[0]) && other.named_at(at[1])) return {std::move(opened), std::move(other)};
        } catch (const FileError&) {
            // A commit that began and ended since the look may have had a file missing for a moment.
            if (look_at_marker(marker, target) == before && std::exchange(failed_before, true)) throw;
        }
    }
}

}  // namespace kovalt
