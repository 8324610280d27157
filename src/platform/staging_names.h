#pragma once

// The hidden names under which the file code of this folder stages files, and what such a name tells of the program
// that made it. For that code alone.

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace kovalt::detail {

constexpr std::string_view staging_prefix = ".kovalt-";
constexpr std::string_view marker_prefix = ".kovalt-pair-";

/// Whether a file name has the form of a pair's marker's (marker_of): marker_prefix and 16 hexadecimal digits, and
/// for a later name of its chain (name_in_chain) a hyphen and the place's number.
bool is_marker_name(std::string_view name);
/// Whether a file name has the form of a pointer of a marker's chain (pointer_in_chain): the first name of the chain,
/// "-i" and 16 hexadecimal digits.
bool is_pointer_name(std::string_view name);

/// Where the number of a process means that process: this boot of this machine, and the namespace in which processes
/// are numbered. A folder shared with another machine, or with a container, holds files whose numbers mean processes
/// elsewhere. Empty where the system does not tell.
const std::string& process_space();

/// A hidden name in the same folder, and so on the same file system, that names the process that made it and where
/// it runs (see staging_origin), and then random bits, so that nobody can foresee it and put something there first.
/// `kind` tells what it holds, as kept_kind does. Whether something stands there already is the caller's to see.
std::string fresh_name_beside(const std::string& path, std::string_view kind = {});

/// Makes something at a fresh hidden name beside `path` by `make(name)`, which returns whether it did and else leaves
/// the system's number for its failure in errno. A name at which something stands already (EEXIST), as another user
/// may have put there, is passed over for a fresh one; where that happens again and again, it refuses to `doing`
/// (save, rename) the file `named` (refuse_taken_name). Returns the name made, or empty where `make` failed otherwise.
template <class Make>
std::string make_beside(const std::string& path, std::string_view kind, std::string_view doing, std::string_view named,
                        Make make);

/// Throws the RefusedWrite of a step that cannot go on to `doing` the file `named` because something stands at its
/// hidden name `hidden`: it names that file and the owner of what stands there.
[[noreturn]] void refuse_taken_name(std::string_view doing, std::string_view named, const std::string& hidden);

/// The kind of name under which a pair's commit keeps its first target's former contents while it replaces the pair.
constexpr std::string_view kept_kind = ".kept";
bool is_kept_name(std::string_view name);

/// The process that made a staging file, and whether its number means a process of this system (process_space).
/// The names of earlier versions tell no system.
struct StagingOrigin {
    pid_t pid = 0;
    bool here = false;
};

std::optional<StagingOrigin> staging_origin(std::string_view name);

/// Whether a process of that number runs in this system, under any user.
bool process_runs(pid_t pid);

template <class Make>
std::string make_beside(const std::string& path, std::string_view kind, std::string_view doing, std::string_view named,
                        Make make) {
    // Random names meet something in their way only where another program took the same bits: a few tries are plenty.
    constexpr int tries = 8;
    for (int tried = 1;; ++tried) {
        std::string name = fresh_name_beside(path, kind);
        if (make(name)) return name;
        if (errno != EEXIST) return {};
        if (tried == tries) refuse_taken_name(doing, named, name);
    }
}

}  // namespace kovalt::detail

namespace kovalt {
/// The test seam for the random bits of hidden names (platform/file.h).
extern std::uint64_t (*staging_bits_seam)();
}  // namespace kovalt
