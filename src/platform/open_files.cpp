/*
 * Counts this process's descriptors in /proc and reads its soft limit on them, the two numbers
 * that at_limit() compares.
 */
#include "platform/open_files.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include <sys/resource.h>

namespace kovalt {

OpenFiles open_files() {
    OpenFiles files;
    struct rlimit limit {};
    // An unlimited, unreadable or larger limit becomes INT_MAX; with 1024, at_limit() turns true
    // at 1016 open.
    files.most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                     ? int(std::min<rlim_t>(limit.rlim_cur, INT_MAX))
                     : INT_MAX;
    // The count includes the listing's own descriptor, and stays 0 where the folder cannot be
    // opened.
    std::error_code failed;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", failed), end; !failed && entry != end;
         entry.increment(failed))
        ++files.open;
    return files;
}

}  // namespace kovalt
