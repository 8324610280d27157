#pragma once

// The hidden names under which the file code of this folder stages files, and what such a name tells of the program
// that made it. For that code alone.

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
/// it runs (see staging_origin). `kind` tells what it holds, as kept_kind does.
std::string unused_name_beside(const std::string& path, std::string_view kind = {});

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

}  // namespace kovalt::detail
