// Delete and Rename on a drive with little or no room left: a Delete makes room, and a Rename ends with one dataset,
// under its old name with a word that the drive is full, or under its new one.

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/paths.h"
#include "shell/dataset_files.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

using FullDrive = Sandbox;

/// Fills the drive of the current folder with a file of the user's, up to `room` bytes left.
void fill_drive_but(std::int64_t room) {
    const Descriptor filler(open("filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    for (const std::size_t block : {std::size_t{1} << 16, std::size_t{4096}, std::size_t{512}}) {
        const std::string bytes(block, 'x');
        while (::write(filler.number(), bytes.data(), bytes.size()) > 0) {
        }
    }
    const off_t size = lseek(filler.number(), 0, SEEK_END);
    if (room > 0 && ftruncate(filler.number(), std::max<off_t>(0, size - room)) != 0) return;
    fsync(filler.number());
}

/// What a Delete and a Rename of "x" leave with `room` bytes left, in words, and what a Rename does once there is
/// room again.
std::string delete_and_rename_with_room(std::int64_t room) {
    const Rows rows{{0, 1}, {1, 0}};
    std::string said;
    write_dataset("gone", rows);
    write_dataset("x", rows, {.title = "x"});
    fill_drive_but(room);
    const Deletion deletion = delete_datasets({"gone"});
    said += fmt::format("deleted {}, left [{}], said [{}]; ", deletion.deleted, fmt::join(deletion.remaining, ","),
                        fmt::join(deletion.said, ","));

    // The room that the Delete made is taken again.
    fill_drive_but(room);
    const Renaming renaming = rename_dataset("x", "z");
    const bool full = renaming.why.find("The disk is full") != std::string::npos;
    said += fmt::format("renamed: unmoved [{}]{}; ", fmt::join(renaming.unmoved, ","), full ? ", full" : "");
    said += fmt::format("{}; ", fmt::join(files_in("."), " "));
    unlink("filler");
    if (!renaming.unmoved.empty()) {
        const Renaming again = rename_dataset("x", "z");
        said += fmt::format("again: unmoved [{}] {}; ", fmt::join(again.unmoved, ","), again.why);
    }
    const tsmat moved = read_dataset("z");
    return said + fmt::format("{} {}, {}", moved.title, has_cells(moved, rows), fmt::join(files_in("."), " "));
}

/// Whether what delete_and_rename_with_room said is one of the outcomes that leave the user one dataset.
void expect_one_dataset(const std::string& said, std::int64_t room) {
    SCOPED_TRACE(fmt::format("{} bytes left", room));
    const std::string deleted = "deleted 1, left [], said []; ";
    const std::string end = "x true, z.##d z.##h";
    const std::string finished = deleted + "renamed: unmoved []; filler z.##d z.##h; " + end;
    const std::string taken_back =
        deleted + "renamed: unmoved [x.##h], full; filler x.##d x.##h; again: unmoved [] ; " + end;
    EXPECT_THAT(said, testing::AnyOf(finished, taken_back));
}

TEST_F(FullDrive, ADeleteMakesRoomAndARenameLeavesOneDataset) {
    if (!may_make_small_disk()) GTEST_SKIP() << no_small_disk;
    for (const std::int64_t room : {0, 4096, 28 * 1024}) {
        expect_one_dataset(on_small_disk(1 << 20, [room] { return delete_and_rename_with_room(room); }), room);
    }
}

TEST_F(FullDrive, ADeleteMakesRoomAndARenameLeavesOneDatasetOnADriveThatKeepsNoModes) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    for (const std::int64_t room : {0, 4096, 28 * 1024}) {
        expect_one_dataset(on_drive_without_modes(std::nullopt, [room] { return delete_and_rename_with_room(room); }),
                           room);
    }
}

/// What `work` returns in a new folder of that name, made the current one meanwhile.
std::string in_new_folder(const std::string& name, const std::function<std::string()>& work) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directory(name);
    std::filesystem::current_path(name);
    const std::string text = work();
    std::filesystem::current_path(before);
    return text;
}

/// The files in the current folder, a pair's hidden marker as "marker".
std::string names_here() {
    return std::regex_replace(fmt::format("{}", fmt::join(files_in("."), " ")), std::regex("\\.kovalt-pair-[0-9a-f]+"),
                              "marker");
}

/// What a Rename of "x" to "z" says and leaves where the drive fails `failing` from `step` of the commit on, as where
/// it runs out of room on the way; what stands once a load of "x" has looked at it; and what a Rename does then.
std::string rename_failing_from(int step, const Failing& failing) {
    const Rows rows{{0, 1}, {1, 0}};
    write_dataset("x", rows, {.title = "x"});
    std::string said = failing_from_step(step, failing, [] {
        const Renaming renaming = rename_dataset("x", "z");
        const bool full = renaming.why.find("The disk is full") != std::string::npos;
        return fmt::format("unmoved [{}]{}", fmt::join(renaming.unmoved, ","), full ? ", full" : "");
    });
    said += "; " + names_here();
    const bool x_read = files_to_read("x").has_value();
    said += fmt::format(" | {}; {}", x_read ? "x read" : "no x", names_here());
    if (x_read) {
        const Renaming again = rename_dataset("x", "z");
        said += fmt::format(" | again: unmoved [{}]; {}", fmt::join(again.unmoved, ","), names_here());
    }
    const tsmat moved = read_dataset("z");
    return said + fmt::format(" | {} {}", moved.title, has_cells(moved, rows));
}

TEST_F(FullDrive, ARenameWhoseFolderSyncOrLastRemovalFailsTakesItselfBack) {
    // The folder's sync once the new names are in place (the commit's step 4), and the removal of the old data file
    // once its header is gone: the Rename is taken back, the user hears that the drive is full, and a Rename once
    // there is room works.
    struct Case {
        const char* name;
        int step;
        Failing failing;
    };
    const std::vector<Case> cases{
        {"the folder's sync", 4, {.folder_syncs = true}},
        {"the old data file's removal", 1, {.removals_of = "x.##d"}},
    };
    const std::string left =
        "unmoved [x.##h], full; x.##d x.##h | x read; x.##d x.##h | again: unmoved []; z.##d z.##h | x true";
    const bool exfat = may_make_drive_without_modes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rename = [&c] { return rename_failing_from(c.step, c.failing); };
        EXPECT_EQ(in_new_folder(c.name, rename), left);
        if (exfat) {
            EXPECT_EQ(on_drive_without_modes(std::nullopt, rename), left);
        }
    }
}

/// What a Delete of "x" says and leaves where the folder cannot be synced once its marker is taken.
std::string delete_unsynced() {
    write_dataset("x", {{0, 1}, {1, 0}});
    write_dataset("kept", {{0, 1}, {1, 0}});
    const std::string said = failing_from_step(14, {.folder_syncs = true}, [] {
        const Deletion deletion = delete_datasets({"x"});
        return fmt::format("deleted {}, left [{}], said [{}]", deletion.deleted, fmt::join(deletion.remaining, ","),
                           fmt::join(deletion.said, ","));
    });
    return said + "; " + names_here();
}

TEST_F(FullDrive, ADeleteWhoseFolderSyncFailsSaysThatTheFilesAreGoneThoughTheRemovalMayNotLast) {
    const std::string said =
        "deleted 1, left [], said [x.##h was deleted, though the removal may not last through a power cut: the disk "
        "did not confirm it.]; kept.##d kept.##h";
    EXPECT_EQ(in_new_folder("delete", delete_unsynced), said);
    if (may_make_drive_without_modes()) {
        EXPECT_EQ(on_drive_without_modes(std::nullopt, delete_unsynced), said);
    }
}

}  // namespace
}  // namespace kovalt::test
