/*
 * Builds the hidden names under which files are staged beside their targets, and reads such names
 * back. A name carries the process number and a hash of the system that the number belongs to, so
 * that staging_origin can later tell whose it was and whether the number means anything here. The
 * predicates further down sort names by their form alone, without looking at the disk.
 */
#include "platform/staging_names.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/file_calls.h"

namespace kovalt {
// While set, supplies the bits of each fresh name in place of the system's random ones.
std::uint64_t (*staging_bits_seam)() = nullptr;
}  // namespace kovalt

namespace kovalt::detail {

namespace fs = std::filesystem;

// A process number is unique only within one boot and one PID namespace, so both go into the hash:
// the boot id is hashed first and seeds the hash of the namespace's device and inode. Empty if
// either cannot be read; the result, empty or not, is kept for the life of the process.
const std::string& process_space() {
    static const std::string space = [] {
        std::array<char, 64> boot{};
        const Descriptor file(open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC));
        const ssize_t length = file.is_open() ? ::read(file.number(), boot.data(), boot.size()) : -1;
        struct stat numbering {};
        if (length <= 0 || stat("/proc/self/ns/pid", &numbering) != 0) return std::string();
        const std::uint64_t hash = fnv1a(fmt::format("{}:{}", numbering.st_dev, numbering.st_ino),
                                         fnv1a(std::string_view(boot.data(), length)));
        return fmt::format("{:016x}", hash);
    }();
    return space;
}

// Only composes the name and creates nothing, so the caller must still cope with a name that is
// taken. Process 4711 gets .kovalt-4711-, the 16 digits of process_space, a hyphen, 16 digits of
// random bits, the kind and .tmp; without a process_space, that part and its hyphen are left out.
std::string fresh_name_beside(const std::string& path, std::string_view kind) {
    static std::uint64_t count = 0;
    std::uint64_t bits = 0;
    if (staging_bits_seam != nullptr) {
        bits = staging_bits_seam();
    } else if (getrandom(&bits, sizeof bits, 0) != sizeof bits) {
        // Without the system's random bits a name can be foreseen, and one in the way is passed over all the same.
        bits = fnv1a(fmt::format("{}:{}", ++count, std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    const std::string owner =
        process_space().empty() ? std::to_string(getpid()) : fmt::format("{}-{}", getpid(), process_space());
    return fs::path(path).replace_filename(fmt::format(".kovalt-{}-{:016x}{}.tmp", owner, bits, kind));
}

// Never returns. The status is read only for the message, and whatever was in the way may be gone
// by then: it is then called "something", and no user is named.
void refuse_taken_name(std::string_view doing, std::string_view named, const std::string& hidden) {
    const std::optional<struct stat> status = status_of(hidden);
    const std::string_view what = !status                     ? "something"
                                  : S_ISLNK(status->st_mode)  ? "a link"
                                  : S_ISREG(status->st_mode)  ? "a file"
                                  : S_ISDIR(status->st_mode)  ? "a folder"
                                  : S_ISFIFO(status->st_mode) ? "a named pipe"
                                                              : "a special file";
    throw RefusedWrite(fmt::format(
        "Unable to {} {}: its hidden file {} is taken by {}{}, and nothing is written there. Have that removed first.",
        doing, named, hidden, what, status ? fmt::format(" of user {}", user_name(status->st_uid)) : std::string()));
}

std::optional<StagingOrigin> staging_origin(std::string_view name) {
    if (!name.starts_with(staging_prefix) || !name.ends_with(".tmp")) return std::nullopt;
    name.remove_prefix(staging_prefix.size());
    name.remove_suffix(4);
    StagingOrigin origin;
    const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), origin.pid);
    // The end is tested before the character there is read. A number too large for the type fails
    // in from_chars, and zero or a negative one is refused because kill would take it for a
    // process group.
    if (failure != std::errc() || end == name.data() + name.size() || *end != '-' || origin.pid <= 0)
        return std::nullopt;
    name.remove_prefix(end + 1 - name.data());
    // What follows the number is the system and random bits, or as earlier versions named files, the system and a
    // count or a count alone.
    const std::size_t count = name.rfind('-');
    // In 4711-S-B the number and its hyphen are gone by now, and the last hyphen parts S from B; S
    // must equal our own process_space. With a count alone there is no hyphen left, so the origin
    // is not known to be here.
    origin.here =
        count != std::string_view::npos && !process_space().empty() && name.substr(0, count) == process_space();
    return origin;
}

// The prefix, 16 lowercase hexadecimal digits and, optionally, a hyphen and a decimal number
// without a leading zero: -2 and -10 pass, while -, -0 and -02 do not. The length is checked
// first, so substr cannot throw.
bool is_marker_name(std::string_view name) {
    constexpr std::size_t digits = 16;
    if (name.size() < marker_prefix.size() + digits || !name.starts_with(marker_prefix)) return false;
    const std::string_view hash = name.substr(marker_prefix.size(), digits),
                           place = name.substr(hash.size() + marker_prefix.size());
    const auto decimal = [](char c) { return c >= '0' && c <= '9'; };
    return std::ranges::all_of(hash, [&](char c) { return decimal(c) || (c >= 'a' && c <= 'f'); }) &&
           (place.empty() ||
            (place.size() > 1 && place[0] == '-' && place[1] != '0' && std::ranges::all_of(place.substr(1), decimal)));
}

// A marker name without a number, then -i and 16 more digits. As i is no decimal digit,
// is_marker_name refuses these names, and no name is both.
bool is_pointer_name(std::string_view name) {
    constexpr std::size_t digits = 16, own = marker_prefix.size() + digits;
    const auto hexadecimal = [](std::string_view part) {
        return part.size() == digits &&
               std::ranges::all_of(part, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    };
    return name.size() == own + 2 + digits && is_marker_name(name.substr(0, own)) && name.substr(own, 2) == "-i" &&
           hexadecimal(name.substr(own + 2));
}

bool is_kept_name(std::string_view name) {
    return staging_origin(name).has_value() && name.ends_with(fmt::format("{}.tmp", kept_kind));
}

// Signal 0 delivers nothing and only tests for the process. A refusal for lack of permission still
// proves that it exists, so only ESRCH counts as ended. The number must be positive, as
// staging_origin ensures for those it returns.
bool process_runs(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace kovalt::detail
