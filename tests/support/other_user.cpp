#include "support/other_user.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include <fcntl.h>
#include <fmt/format.h>
#include <grp.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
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
    // Closed on exec, so that a program that the child starts, as a drive's daemon, cannot keep the parent waiting.
    if (pipe2(result.data(), O_CLOEXEC) != 0) return "no pipe";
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

/// Mounts a new exFAT drive at a new folder beside the current one, seen by this process and its children alone, and
/// enters it. Its image lives on as long as the drive is mounted, through a loop device that lets go of it once
/// unmounted.
bool mount_drive_without_modes(std::optional<unsigned> owner) {
    const std::string beside = std::filesystem::current_path().parent_path();
    const std::string here = fmt::format("{}/drive-{}", beside, getpid()), image = here + ".img";
    if (mkdir(here.c_str(), 0755) != 0) return false;
    {
        const int file = open(image.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0) return false;
        const bool sized = ftruncate(file, 16 << 20) == 0;
        close(file);
        if (!sized || std::system(fmt::format("mkfs.exfat '{}' >/dev/null 2>&1", image).c_str()) != 0) {
            unlink(image.c_str());
            rmdir(here.c_str());
            return false;
        }
    }
    const int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    const int number = control < 0 ? -1 : ioctl(control, LOOP_CTL_GET_FREE);
    if (control >= 0) close(control);
    const std::string device = fmt::format("/dev/loop{}", number);
    const int loop = number < 0 ? -1 : open(device.c_str(), O_RDWR | O_CLOEXEC);
    const int backing = open(image.c_str(), O_RDWR | O_CLOEXEC);
    unlink(image.c_str());
    loop_info64 info{};
    info.lo_flags = LO_FLAGS_AUTOCLEAR;
    const bool attached = loop >= 0 && backing >= 0 && ioctl(loop, LOOP_SET_FD, backing) == 0;
    if (backing >= 0) close(backing);
    const std::string options =
        owner ? fmt::format("umask=0000,uid={},gid={}", *owner, *owner) : std::string("umask=0000");
    const bool mounted =
        attached && ioctl(loop, LOOP_SET_STATUS64, &info) == 0 && unshare(CLONE_NEWNS) == 0 &&
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        std::system(fmt::format("mount.exfat-fuse -o {} {} '{}' >/dev/null 2>&1", options, device, here).c_str()) == 0;
    if (attached && !mounted) ioctl(loop, LOOP_CLR_FD, 0);
    if (loop >= 0) close(loop);
    if (!mounted) rmdir(here.c_str());
    return mounted && chdir(here.c_str()) == 0;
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

std::string on_drive_without_modes(std::optional<unsigned> owner, const std::function<std::string()>& work) {
    return in_child([owner] { return mount_drive_without_modes(owner); },
                    [&work] {
                        std::string text;
                        try {
                            text = work();
                        } catch (const std::exception& e) {
                            text = e.what();
                        }
                        // Unmounted, the drive's program ends and the loop device lets go of the image.
                        const std::string here = std::filesystem::current_path();
                        if (chdir("/") != 0 || umount2(here.c_str(), 0) != 0) umount2(here.c_str(), MNT_DETACH);
                        rmdir(here.c_str());
                        return text;
                    });
}

bool may_make_drive_without_modes() {
    static const bool may = geteuid() == 0 && access("/dev/fuse", R_OK | W_OK) == 0 &&
                            on_drive_without_modes(std::nullopt, [] { return std::string("mounted"); }) == "mounted";
    return may;
}

std::string on_small_disk(std::int64_t bytes, const std::function<std::string()>& work) {
    return in_child([bytes] { return mount_small_disk(bytes); }, work);
}

}  // namespace kovalt::test
