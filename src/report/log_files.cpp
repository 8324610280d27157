#include "report/log_files.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/scratch_names.h"

namespace kovalt {
namespace {

std::string log_name(int number) { return fmt::format("kovaltlog{}.txt", number); }

}  // namespace

std::string log_path(int number) {
    return absolute_path(join_path(TrimRightSet(settings.ScratchPath, " "), log_name(number)));
}

int take_log_number(int first) {
    return take_scratch_name(folder_of(log_path(first)), first, [](int k) { return std::vector{log_name(k)}; },
                             {.create = true});
}

bool is_own_log(int number) { return took_scratch_file(log_path(number)); }

void copy_log(int number, const std::string& target, OutputMode mode) {
    const std::string path = log_path(number);
    const std::string bytes = is_own_log(number) && file_exists(path) ? read_file(path) : std::string();
    // Every log that was written begins with its byte-order mark.
    if (bytes.empty()) throw FileError("ERROR: No output log found.");
    if (mode == OutputMode::append) {
        append_to_file(target, "\r\n" + bytes);
    } else {
        write_file(target, bytes);
    }
}

}  // namespace kovalt
