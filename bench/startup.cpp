/*
 * Measures the time from launching the main window's program to its exit, against a program with
 * an empty window. Each launch is a forked child that the parent waits for.
 */
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace kovalt::bench {
namespace {

/// From launching one of programs/ to its painted window: on the screen if there is one.
double seconds_to_show(std::string_view name) {
    if (std::getenv("DISPLAY") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string program = join_path(ExePath(), name);
    const auto launch = [&] {
        if (fork() == 0) {
            dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
            execl(program.c_str(), program.c_str(), nullptr);
            // Reached only when execl fails: 127 gives the parent a non-zero status, so it throws
            // instead of timing a program that never ran.
            _exit(127);
        }
        int status = 0;
        wait(&status);
        if (status != 0) throw std::runtime_error(program + " failed");
    };
    return seconds(launch, 20);
}

const Job startup("Main window up at start", "an empty Qt window", 2, [] {
    return Measurement{seconds_to_show("main_window"), seconds_to_show("empty_window")};
});

}  // namespace
}  // namespace kovalt::bench
