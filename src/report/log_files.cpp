#include "report/log_files.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace kovalt {

std::string log_path(int number) {
    return absolute_path(join_path(TrimRightSet(settings.ScratchPath, " "), fmt::format("kovaltlog{}.txt", number)));
}

void copy_log(int number, const std::string& target, OutputMode mode) {
    const std::string path = log_path(number);
    if (!file_exists(path)) throw FileError("ERROR: No output log found.");
    const std::string bytes = read_file(path);
    if (mode == OutputMode::append) {
        append_to_file(target, "\r\n" + bytes);
    } else {
        write_file(target, bytes);
    }
}

}  // namespace kovalt
