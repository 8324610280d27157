#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kovalt::test {

/// Whether this program may act as another user, as only the superuser may. A test that needs one is skipped
/// otherwise, with no_other_user as its word.
bool may_act_as_another_user();
/// Makes `config` a folder that others may write, where another user links the vendor's folder to a private folder of
/// this user's, which it gives back, empty.
std::filesystem::path another_users_link_at_the_vendor_folder(const std::filesystem::path& config);
inline constexpr const char* no_other_user = "needs to act as another user, which only the superuser may";

/// Runs `work` in a child process as another user, one of no group here and with no files of its own, and returns
/// what it returns, or the message of what it threw. `which` picks one of two such users, 0 or 1.
std::string as_another_user(const std::function<std::string()>& work, int which = 0);
/// Runs `work` in a child process once `prepare` has made it ready, and gives what it returns, or the message of what
/// it threw.
std::string in_child_process(const std::function<bool()>& prepare, const std::function<std::string()>& work);
/// The number of that user.
unsigned another_user(int which = 0);
/// Makes this process that user for good, as a child process of a test that acts as another program of theirs.
bool become_another_user(int which = 0);

/// Runs `work` in a child process whose current folder, empty there, is a file system of its own that holds `bytes`
/// bytes, and returns what it returns, or the message of what it threw. A test that needs one skips, with
/// no_small_disk as its word, where this program may not make one.
std::string on_small_disk(std::int64_t bytes, const std::function<std::string()>& work);
bool may_make_small_disk();
inline constexpr const char* no_small_disk = "needs to mount a file system of its own, which only the superuser may";

/// Runs `work` in a child process whose current folder, a new one beside the current one, is a drive that keeps no
/// modes, as a desktop mounts an exFAT stick for its user: every file shows as 0777, owned by `owner` or else by the
/// superuser, chmod changes nothing, and hard links, symbolic links and named pipes are refused. Returns what `work`
/// returns, or the message of what it threw. A test that needs one skips, with no_drive_without_modes as its word,
/// where this program may not make one.
std::string on_drive_without_modes(std::optional<unsigned> owner, const std::function<std::string()>& work);
/// The same in a fresh start of this test program, which plays the current test again up to this call and then does
/// `work`: for work that needs threads, as a program with windows does, which a child process of a program that has
/// started them lacks.
std::string on_drive_without_modes_anew(std::optional<unsigned> owner, const std::function<std::string()>& work);
bool may_make_drive_without_modes();
inline constexpr const char* no_drive_without_modes =
    "needs to mount an exFAT drive through FUSE (exfat-fuse, exfatprogs), which only the superuser may";

}  // namespace kovalt::test
