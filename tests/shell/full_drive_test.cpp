// Delete and Rename on a drive with little or no room left: a Delete makes room, and a Rename ends with one dataset,
// under its old name with a word that the drive is full, or under its new one.

#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/paths.h"
#include "shell/dataset_files.h"
#include "support/datasets.h"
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

}  // namespace
}  // namespace kovalt::test
