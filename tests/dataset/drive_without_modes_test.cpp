#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/pair_marker.h"
#include "platform/paths.h"
#include "storage/dataset_copy.h"
#include "storage/dataset_files.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Drives that keep no modes, as USB sticks and external disks are mounted for their user, show every file as writable
// by all and refuse hard links; so does a folder of a group whose umask leaves its files writable by the group.
using DriveWithoutModes = Sandbox;

const Rows former_cells{{0, 1, 1}, {1, 0, 0}, {1, 0, 0}};
const Rows later_cells{{0, 7}, {7, 0}};

/// What a load of `name` reads, in words: "none" where no dataset has the name.
std::string read_in_words(const std::string& name) {
    return loaded_in_words(name, {{"later cells", later_cells}, {"former cells", former_cells}});
}

/// What a save, copy, rename or delete cut short leaves, and the step of its commit at which it is killed.
struct CutShort {
    const char* name;
    int step;
    std::function<void()> work;
    /// What loads of "net" and "moved" then read.
    const char* net;
    const char* moved;
};

const std::vector<CutShort> cut_short_work{
    {"a save, before the header's rename", 2, [] { write_dataset("net", later_cells, {.title = "saved"}); },
     "saved, later cells", "none"},
    {"a save, before the data's rename", 3, [] { write_dataset("net", later_cells, {.title = "saved"}); },
     "saved, later cells", "none"},
    {"a copy, before the data's rename", 3, [] { copy_dataset_files(*files_to_read("y"), places_to_write("net")); },
     "y, later cells", "none"},
    {"a rename, before the new data's rename", 3,
     [] { move_dataset_files(files_to_write("net"), files_to_create("moved", false)); }, "net, former cells",
     "net, former cells"},
    {"a rename, before the old data's removal", 10,
     [] { move_dataset_files(files_to_write("net"), files_to_create("moved", false)); }, "none", "net, former cells"},
    {"a delete, before the data's removal", 10, [] { remove_dataset_files(files_to_write("net")); }, "none", "none"},
};

void fill_with_net_and_y() {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    write_dataset("net", former_cells, {.title = "net"});
    write_dataset("y", later_cells, {.title = "y"});
}

/// Every name in the current folder, hidden ones included.
std::vector<std::string> every_name() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

/// Runs work as a user of a test, and tells what it returns.
using AsUser = std::function<std::string(const std::function<std::string()>&)>;
const AsUser as_this_user = [](const std::function<std::string()>& work) { return work(); };

/// The current folder once `work` has been cut short there by `owner` and `after_kill` has been done: what loads by
/// `reader` read, whether a later save of "net" goes through, and what is left in the folder. Empty where all is as it
/// should be.
std::string what_goes_wrong(
    const CutShort& work, const AsUser& owner, const AsUser& reader, const std::function<void()>& after_kill = [] {}) {
    const std::string cut = owner([&] {
        fill_with_net_and_y();
        if (!killed_at_step(work.step, work.work)) return "not cut short";
        after_kill();
        return "";
    });
    if (!cut.empty()) return cut;
    std::string wrong;
    const std::string read = reader([] { return read_in_words("net") + " | " + read_in_words("moved"); });
    if (read != fmt::format("{} | {}", work.net, work.moved)) wrong += fmt::format("read {}; ", read);
    const std::string saved = reader([] {
        write_dataset("net", {{1}}, {.title = "again"});
        return read_in_words("net");
    });
    if (saved != "again, other cells") wrong += fmt::format("saved {}; ", saved);
    std::vector<std::string> expected{"net.##d", "net.##h", "y.##d", "y.##h"};
    if (std::string(work.moved) != "none") expected.insert(expected.begin(), {"moved.##d", "moved.##h"});
    if (every_name() != expected) wrong += fmt::format("left {}", fmt::join(every_name(), ", "));
    return wrong;
}

/// Makes every file of the current folder writable by all, as a drive that keeps no modes shows it.
void make_all_writable() {
    for (const auto& entry : fs::directory_iterator(".")) fs::permissions(entry.path(), fs::perms(0777));
}

TEST_F(DriveWithoutModes, WorkCutShortIsFinishedWhereEveryFileShowsWritableByAll) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    // The user's work, whose pair and marker then show writable by all; another user reads it and saves it.
    for (const CutShort& work : cut_short_work) {
        SCOPED_TRACE(work.name);
        EXPECT_EQ(what_goes_wrong(
                      work, [](const auto& run) { return as_another_user(run, 0); },
                      [](const auto& run) { return as_another_user(run, 1); }, make_all_writable),
                  "");
    }
}

TEST_F(DriveWithoutModes, WorkCutShortIsFinishedOnAnExfatDrive) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    fs::permissions("..", fs::perms(0755));
    // Mounted for the user, and as a system mounts it for all, where every file shows as the superuser's.
    for (const std::optional<unsigned> owner : {std::optional(another_user()), std::optional<unsigned>()}) {
        SCOPED_TRACE(owner ? "mounted for the user" : "mounted for all");
        EXPECT_EQ(on_drive_without_modes(owner,
                                         [] {
                                             const AsUser as_user = [](const auto& run) {
                                                 return as_another_user(run);
                                             };
                                             std::string wrong;
                                             for (const CutShort& work : cut_short_work) {
                                                 const std::string seen = what_goes_wrong(work, as_user, as_user);
                                                 if (!seen.empty()) wrong += fmt::format("{}: {}\n", work.name, seen);
                                             }
                                             return wrong;
                                         }),
                  "");
    }
}

TEST_F(DriveWithoutModes, AFolderWithASaveCutShortIsFinishedOnceCopiedOntoSuchADrive) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const fs::path original = fs::current_path();
    for (const int step : {2, 3}) {
        SCOPED_TRACE(fmt::format("cut short at step {}", step));
        fill_with_net_and_y();
        ASSERT_TRUE(killed_at_step(step, [] { write_dataset("net", later_cells, {.title = "saved"}); }));
        EXPECT_EQ(on_drive_without_modes(std::nullopt,
                                         [&original] {
                                             copy_files(original, ".");
                                             const std::string read = read_in_words("net");
                                             write_dataset("other", {{1}});
                                             return fmt::format("{}; {}", read, fmt::join(every_name(), ", "));
                                         }),
                  "saved, later cells; net.##d, net.##h, other.##d, other.##h, y.##d, y.##h");
    }
}

TEST_F(DriveWithoutModes, ASaveThatAnEarlierVersionCutShortUnderAGroupUmaskIsFinished) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    // The user's own folder, where files are made writable by the group.
    const AsUser in_group_folder = [](const std::function<std::string()>& run) {
        return as_another_user([&run] {
            umask(002);
            fs::create_directories("shared");
            fs::current_path("shared");
            return run();
        });
    };
    const auto as_earlier_version_left_it = [] {
        // Its marker had the header's mode, which the umask gave.
        for (const std::string& name : every_name()) {
            if (name.starts_with(".kovalt-pair-")) fs::permissions(name, fs::perms(0664));
        }
    };
    for (const CutShort& work : cut_short_work) {
        SCOPED_TRACE(work.name);
        EXPECT_EQ(in_group_folder([&] {
                      if (fs::status(".").permissions() != fs::perms(0775)) return std::string("no group folder");
                      return what_goes_wrong(work, as_this_user, as_this_user, as_earlier_version_left_it);
                  }),
                  "");
    }
}

TEST_F(DriveWithoutModes, AMarkerThatOthersMayWriteInAStickyFolderIsStillRefused) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    // The pair is the user's to replace alone, and its marker, left writable by the group or by all, would let others
    // record what a settle of it does.
    for (const unsigned mode : {0666U, 0664U}) {
        SCOPED_TRACE(fmt::format("marker {:o}", mode));
        fill_with_net_and_y();
        for (const char* name : {"net.##h", "net.##d"}) fs::permissions(name, fs::perms(mode & ~0022U));
        ASSERT_TRUE(killed_at_step(3, [] { write_dataset("net", later_cells, {.title = "saved"}); }));
        for (const std::string& name : every_name()) {
            if (name.starts_with(".kovalt-pair-")) fs::permissions(name, fs::perms(mode));
        }
        EXPECT_THAT([] { write_dataset("net", {{1}}); },
                    testing::ThrowsMessage<FileError>(HasSubstr("no save of this program left")));
    }
}

TEST_F(DriveWithoutModes, TheTidyKeepsWhatIsLeftOfAPairThatIsNotWholeOnceItsMarkerIsGone) {
    for (const int step : {2, 3}) {
        SCOPED_TRACE(fmt::format("cut short at step {}", step));
        fill_with_net_and_y();
        ASSERT_TRUE(killed_at_step(step, [] { write_dataset("net", later_cells, {.title = "saved"}); }));
        std::vector<std::string> left;
        for (const std::string& name : every_name()) {
            if (name.starts_with(".kovalt-pair-")) {
                fs::remove(name);
            } else if (name.starts_with(".")) {
                left.push_back(name);
            }
        }
        ASSERT_GE(left.size(), 2);  // the former header, and what was staged
        write_dataset("other", {{1}});
        for (const std::string& name : left) EXPECT_TRUE(fs::exists(name)) << name;
    }
}

TEST_F(DriveWithoutModes, AdviceToRemoveSomethingInTheWayNamesNoOtherUserForWhatTheUserMayRemove) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    fs::permissions("..", fs::perms(0755));
    // Mounted for all, the user's own files show as the superuser's.
    EXPECT_THAT(on_drive_without_modes(std::nullopt,
                                       [] {
                                           return as_another_user([] {
                                               write_dataset("net", former_cells, {.title = "net"});
                                               fs::create_directory(detail::marker_of(absolute_path("net.##h")));
                                               try {
                                                   write_dataset("net", later_cells);
                                               } catch (const FileError& error) {
                                                   return std::string(error.what());
                                               }
                                               return std::string("saved");
                                           });
                                       }),
                AllOf(HasSubstr("net.##h"), HasSubstr("Remove it, then try again"), Not(HasSubstr("Ask user"))));
}

}  // namespace
}  // namespace kovalt::test
