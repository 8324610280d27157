#include "platform/programs.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/error.h"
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

/// The argument list of a launch, and the folder that it starts in. Null if there is no such program.
struct Exec {
    std::string program;
    std::string folder;
    std::vector<std::string> words;
    std::vector<char*> arguments;
};

std::unique_ptr<Exec> exec_of(const Launch& launch) {
    auto exec = std::make_unique<Exec>();
    std::optional<std::string> program = find_program(launch.program);
    if (!program) return nullptr;
    exec->program = std::move(*program);
    exec->folder = resolve_path(launch.folder);
    exec->words = launch.arguments;
    exec->arguments.push_back(exec->program.data());
    for (std::string& word : exec->words) exec->arguments.push_back(word.data());
    exec->arguments.push_back(nullptr);
    return exec;
}

/// Forks, and runs `child` in the child with the writing end of a pipe that closes on a successful exec. The
/// process number, or nullopt if the child reported a failure through the pipe.
std::optional<pid_t> fork_reporting(const std::function<void(int failure_pipe)>& child) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    const Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);
    const pid_t process = fork();
    if (process < 0) return std::nullopt;
    if (process == 0) child(writing.number());
    writing.close();
    char failure = 0;
    if (TEMP_FAILURE_RETRY(read(reading.number(), &failure, 1)) == 0) return process;
    TEMP_FAILURE_RETRY(waitpid(process, nullptr, 0));
    return std::nullopt;
}

}  // namespace

bool RunProgram(std::string program, std::vector<std::string> arguments, std::string folder) {
    return user().launch({std::move(program), std::move(arguments), std::move(folder)});
}

void open_with_desktop(std::string_view target, std::function<void()> failed) {
    const bool is_link = target.find("://") != std::string_view::npos || target.starts_with("mailto:");
    const Launch opener{"xdg-open", {is_link ? std::string(target) : full_path(target)}};
    if (!user().launch_awaited(opener, [failed](bool succeeded) {
            if (!succeeded) failed();
        }))
        failed();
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
    const std::unique_ptr<Exec> exec = exec_of(launch);
    if (!exec) return false;
    const std::optional<pid_t> child = fork_reporting(
        [&exec](int failure_pipe) { detach_and_execute(exec->arguments.data(), exec->folder.c_str(), failure_pipe); });
    // The child ends as soon as the program has started, or failed to.
    if (child) TEMP_FAILURE_RETRY(waitpid(*child, nullptr, 0));
    return child.has_value();
}

std::optional<AwaitedProgram> AwaitedProgram::start(const Launch& launch) {
    const std::unique_ptr<Exec> exec = exec_of(launch);
    if (!exec) return std::nullopt;
    const std::optional<pid_t> child = fork_reporting([&exec](int failure_pipe) {
        setsid();
        [[maybe_unused]] const int entered = chdir(exec->folder.c_str());
        execv(exec->arguments[0], exec->arguments.data());
        [[maybe_unused]] const ssize_t reported = write(failure_pipe, "!", 1);
        _exit(127);
    });
    if (!child) return std::nullopt;
    return AwaitedProgram(*child);
}

std::optional<bool> AwaitedProgram::succeeded() {
    if (outcome_) return outcome_;
    int status = 0;
    const pid_t ended = TEMP_FAILURE_RETRY(waitpid(process_, &status, WNOHANG));
    if (ended == 0) return std::nullopt;
    // A process that is gone without a status, taken by someone else's wait, counts as a failure.
    outcome_ = ended == process_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome_;
}

}  // namespace kovalt
