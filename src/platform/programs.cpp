#include "platform/programs.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

bool is_executable(const std::string& path) { return access(path.c_str(), X_OK) == 0 && !folder_exists(path); }

/// Absolute, so that no program takes the name for an option.
std::string full_path(std::string_view path) { return absolute_path(resolve_path(path)); }

/// Runs in the child of a fork, where only system calls are safe. The program becomes a grandchild, which the system
/// adopts. A byte in the pipe reports a failure; a successful exec closes the pipe.
[[noreturn]] void detach_and_execute(char* const* arguments, const char* folder, int failure_pipe) {
    setsid();
    const pid_t program = fork();
    if (program > 0) _exit(0);
    if (program == 0) {
        [[maybe_unused]] const int entered = chdir(folder);
        execv(arguments[0], arguments);
    }
    [[maybe_unused]] const ssize_t reported = write(failure_pipe, "!", 1);
    _exit(127);
}

}  // namespace

bool RunProgram(std::string program, std::vector<std::string> arguments, std::string folder) {
    return user().launch({std::move(program), std::move(arguments), std::move(folder)});
}

bool open_with_desktop(std::string_view target) {
    const bool is_link = target.find("://") != std::string_view::npos || target.starts_with("mailto:");
    return RunProgram("xdg-open", {is_link ? std::string(target) : full_path(target)});
}

void send_to_printer(std::string_view path) {
    if (!RunProgram("lp", {full_path(path)})) throw Error("Unable to print: the program lp could not be started.");
}

std::optional<std::string> find_program(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (!folder_of(name).empty()) {
        const std::string path = full_path(name);
        return is_executable(path) ? std::optional(path) : std::nullopt;
    }
    const char* search_path = std::getenv("PATH");
    std::istringstream folders(search_path != nullptr ? search_path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (std::string path = absolute_path(join_path(folder, name)); is_executable(path)) return path;
    }
    return std::nullopt;
}

bool program_exists(std::string_view name) { return file_exists(name) || find_program(name).has_value(); }

bool start_program(const Launch& launch) {
    auto program = find_program(launch.program);
    if (!program) return false;
    const std::string folder = resolve_path(launch.folder);
    std::vector<std::string> words = launch.arguments;
    std::vector<char*> arguments{program->data()};
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    const Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) detach_and_execute(arguments.data(), folder.c_str(), writing.number());
    writing.close();
    TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0));
    char failure = 0;
    return TEMP_FAILURE_RETRY(read(reading.number(), &failure, 1)) == 0;
}

}  // namespace kovalt
