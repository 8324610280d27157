#include "report/log_files.h"

#include <utility>

#include <fmt/format.h>
#include <unistd.h>

#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/scratch_names.h"

namespace kovalt {
namespace {

std::string log_name(int number) { return fmt::format("kovaltlog{}.txt", number); }

/// The latest log that this process wrote, held open. A child made by fork has its parent's record, which is not its
/// own log.
struct KeptLog {
    pid_t process = 0;
    int number = 0;
    std::string path;
    Descriptor file;
};

KeptLog& kept_log() {
    static KeptLog kept;
    return kept;
}

}  // namespace

std::string log_path(int number) {
    return absolute_path(join_path(TrimRightSet(settings.ScratchPath, " "), log_name(number)));
}

int take_log_number(int first) {
    const int number = take_scratch_name(folder_of(log_path(first)), first,
                                         [](int k) { return std::vector{log_name(k)}; }, {.create = true});
    // A new log is on its way under the number, and until it is written the number has none.
    if (KeptLog& kept = kept_log(); kept.number == number) kept = KeptLog();
    return number;
}

bool is_own_log(int number) { return took_scratch_file(log_path(number)); }

void keep_log(int number, std::string path, Descriptor file) {
    kept_log() = {getpid(), number, std::move(path), std::move(file)};
}

void copy_log(int number, const std::string& target, OutputMode mode) {
    const KeptLog& kept = kept_log();
    std::string bytes;
    if (kept.process == getpid() && kept.number == number && kept.path == log_path(number) && kept.file.is_open()) {
        InputFile log(kept.path, kept.file);
        bytes = log.read_string(log.size());
    }
    // Every log that was written begins with its byte-order mark.
    if (bytes.empty()) throw FileError("ERROR: No output log found.");
    if (mode == OutputMode::append) {
        append_to_file(target, "\r\n" + bytes);
    } else {
        write_file(target, bytes);
    }
}

}  // namespace kovalt
