#include "support/other_user.h"

#include <array>
#include <exception>
#include <filesystem>

#include <fmt/format.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt::test {
namespace {

/// Numbers of users, and of their groups, that nobody has here.
constexpr uid_t other_user = 48'611;

bool become_other_user(int which = 0) {
    const uid_t user = other_user + which;
    return setgroups(0, nullptr) == 0 && setresgid(user, user, user) == 0 && setresuid(user, user, user) == 0;
}

/// Runs `work` in a child process once `prepare` has made it ready, and returns what it returns, or the message of
/// what it threw.
std::string in_child(const std::function<bool()>& prepare, const std::function<std::string()>& work) {
    std::array<int, 2> result{};
    if (pipe(result.data()) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        std::string text = "could not prepare the child process";
        alarm(60);  // A load that never ends ends the child.
        if (prepare()) {
            try {
                text = work();
            } catch (const std::exception& e) {
                text = e.what();
            }
        }
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t written = write(result[1], text.data() + done, text.size() - done);
            if (written <= 0) _exit(1);
            done += written;
        }
        _exit(0);
    }
    close(result[1]);
    std::string text;
    std::array<char, 4096> block{};
    for (ssize_t count; (count = read(result[0], block.data(), block.size())) > 0;) text.append(block.data(), count);
    close(result[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return text + " (the child process ended abnormally)";
    return text;
}

/// Mounts a file system that holds `bytes` bytes at the current folder, seen by this process alone, and enters it.
bool mount_small_disk(std::int64_t bytes) {
    const std::string here = std::filesystem::current_path();
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", here.c_str(), "tmpfs", 0, fmt::format("size={}", bytes).c_str()) == 0 &&
           chdir(here.c_str()) == 0;
}

}  // namespace

bool may_act_as_another_user() {
    const pid_t child = fork();
    if (child == 0) _exit(become_other_user() && geteuid() == other_user ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

unsigned another_user(int which) { return other_user + which; }

std::string as_another_user(const std::function<std::string()>& work, int which) {
    return in_child([which] { return become_other_user(which); }, work);
}

bool may_make_small_disk() {
    return in_child([] { return mount_small_disk(1 << 16); }, [] { return std::string("mounted"); }) == "mounted";
}

std::string on_small_disk(std::int64_t bytes, const std::function<std::string()>& work) {
    return in_child([bytes] { return mount_small_disk(bytes); }, work);
}

}  // namespace kovalt::test
