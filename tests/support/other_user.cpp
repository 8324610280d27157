#include "support/other_user.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <fmt/format.h>
#include <grp.h>
#include <gtest/gtest.h>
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

bool write_all(int file, std::string_view text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = write(file, text.data() + done, text.size() - done);
        if (written <= 0) return false;
        done += written;
    }
    return true;
}

/// Runs `work` in a child process once `prepare` has made it ready, and returns what it returns, or the message of
/// what it threw. `work` is given the descriptor that takes its result, for a program that it starts in its place.
std::string in_child(const std::function<bool()>& prepare, const std::function<std::string(int result)>& work) {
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
                text = work(result[1]);
            } catch (const std::exception& e) {
                text = e.what();
            }
        }
        _exit(write_all(result[1], text) ? 0 : 1);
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

std::string in_child(const std::function<bool()>& prepare, const std::function<std::string()>& work) {
    return in_child(prepare, [&work](int) { return work(); });
}

/// Mounts a file system that holds `bytes` bytes at the current folder, seen by this process alone, and enters it.
bool mount_small_disk(std::int64_t bytes) {
    const std::string here = std::filesystem::current_path();
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", here.c_str(), "tmpfs", 0, fmt::format("size={}", bytes).c_str()) == 0 &&
           chdir(here.c_str()) == 0;
}

/// Attaches `image` to a free loop device that lets go of it once unmounted, and returns the device open, or -1.
/// Test programs running side by side may be handed the same free device; the one that comes second asks again.
int attach_to_loop_device(const std::string& image, int& number) {
    const int backing = open(image.c_str(), O_RDWR | O_CLOEXEC);
    if (backing < 0) return -1;
    int loop = -1;
    for (int attempt = 0; attempt < 50 && loop < 0; ++attempt) {
        const int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        number = control < 0 ? -1 : ioctl(control, LOOP_CTL_GET_FREE);
        if (control >= 0) close(control);
        if (number < 0) break;
        loop = open(fmt::format("/dev/loop{}", number).c_str(), O_RDWR | O_CLOEXEC);
        if (loop < 0) continue;
        if (ioctl(loop, LOOP_SET_FD, backing) != 0) {
            close(loop);
            loop = -1;
            if (errno != EBUSY) break;
            continue;
        }
        loop_info64 info{};
        info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (ioctl(loop, LOOP_SET_STATUS64, &info) != 0) {
            ioctl(loop, LOOP_CLR_FD, 0);
            close(loop);
            loop = -1;
            break;
        }
    }
    close(backing);
    return loop;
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
        if (file < 0) {
            rmdir(here.c_str());
            return false;
        }
        const bool sized = ftruncate(file, 16 << 20) == 0;
        close(file);
        if (!sized || std::system(fmt::format("mkfs.exfat '{}' >/dev/null 2>&1", image).c_str()) != 0) {
            unlink(image.c_str());
            rmdir(here.c_str());
            return false;
        }
    }
    int loop_number = -1;
    const int loop = attach_to_loop_device(image, loop_number);
    unlink(image.c_str());
    const std::string options =
        owner ? fmt::format("umask=0000,uid={},gid={}", *owner, *owner) : std::string("umask=0000");
    const bool mounted =
        loop >= 0 && unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        std::system(fmt::format("mount.exfat-fuse -o {} /dev/loop{} '{}' >/dev/null 2>&1", options, loop_number, here)
                        .c_str()) == 0;
    if (loop >= 0 && !mounted) ioctl(loop, LOOP_CLR_FD, 0);
    if (loop >= 0) close(loop);
    if (!mounted) rmdir(here.c_str());
    return mounted && chdir(here.c_str()) == 0;
}

/// What `work` returns, or the message of what it threw.
std::string outcome_of(const std::function<std::string()>& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        return e.what();
    }
}

/// Unmounted, the drive's program ends and the loop device lets go of the image.
void unmount_drive(const std::string& folder) {
    if (chdir("/") != 0 || umount2(folder.c_str(), 0) != 0) umount2(folder.c_str(), MNT_DETACH);
    rmdir(folder.c_str());
}

/// For a test program started anew on a drive: the drive's folder, and the descriptor that takes the result.
constexpr const char* drive_variable = "KOVALT_TEST_DRIVE";
constexpr const char* result_variable = "KOVALT_TEST_RESULT";

}  // namespace

std::string in_child_process(const std::function<bool()>& prepare, const std::function<std::string()>& work) {
    return in_child(prepare, work);
}

bool may_act_as_another_user() {
    const pid_t child = fork();
    if (child == 0) _exit(become_another_user() && geteuid() == other_user ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

unsigned another_user(int which) { return other_user + which; }

bool become_another_user(int which) {
    const uid_t user = other_user + which;
    return setgroups(0, nullptr) == 0 && setresgid(user, user, user) == 0 && setresuid(user, user, user) == 0;
}

std::string as_another_user(const std::function<std::string()>& work, int which) {
    return in_child([which] { return become_another_user(which); }, work);
}

bool may_make_small_disk() {
    return in_child([] { return mount_small_disk(1 << 16); }, [] { return std::string("mounted"); }) == "mounted";
}

std::string on_drive_without_modes(std::optional<unsigned> owner, const std::function<std::string()>& work) {
    return in_child([owner] { return mount_drive_without_modes(owner); },
                    [&work] {
                        const std::string text = outcome_of(work);
                        unmount_drive(std::filesystem::current_path());
                        return text;
                    });
}

std::string on_drive_without_modes_anew(std::optional<unsigned> owner, const std::function<std::string()>& work) {
    if (const char* drive = std::getenv(drive_variable)) {
        // The test program started anew, in the drive's mount namespace: the work there, its result to the parent.
        const int result = std::atoi(std::getenv(result_variable));
        fcntl(result, F_SETFD, FD_CLOEXEC);
        const std::filesystem::path before = std::filesystem::current_path();
        const std::string text = chdir(drive) == 0 ? outcome_of(work) : "could not enter the drive";
        const bool written = write_all(result, text);
        close(result);
        std::filesystem::current_path(before);
        unmount_drive(drive);
        return written ? text : "could not hand back the result";
    }
    const ::testing::TestInfo* const test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = fmt::format("--gtest_filter={}.{}", test->test_suite_name(), test->name());
    return in_child([owner] { return mount_drive_without_modes(owner); },
                    [&filter](int result) {
                        // The result's descriptor is the one that the program started anew inherits.
                        fcntl(result, F_SETFD, 0);
                        setenv(drive_variable, std::filesystem::current_path().c_str(), 1);
                        setenv(result_variable, std::to_string(result).c_str(), 1);
                        // The whole program's shards, its output and its report are the parent's.
                        for (const char* variable : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_OUTPUT"})
                            unsetenv(variable);
                        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
                        dup2(quiet, STDOUT_FILENO);
                        dup2(quiet, STDERR_FILENO);
                        execl("/proc/self/exe", "test", filter.c_str(), static_cast<char*>(nullptr));
                        const std::string here = std::filesystem::current_path();
                        unmount_drive(here);
                        return std::string("could not start the test program anew");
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

std::filesystem::path another_users_link_at_the_vendor_folder(const std::filesystem::path& config) {
    namespace fs = std::filesystem;
    const fs::path mine = config.parent_path() / "home/private";
    fs::permissions(config.parent_path(), fs::perms(0755));
    fs::remove_all(config / "Quarvex");
    fs::permissions(config, fs::perms(0777));
    fs::create_directories(mine);
    fs::permissions(mine, fs::perms(0700));
    EXPECT_EQ(as_another_user([&] {
                  fs::create_directory_symlink(mine, config / "Quarvex");
                  return std::string();
              }),
              "");
    return mine;
}

}  // namespace kovalt::test
