/*
 * Checks copying, renaming and deleting of datasets, which are a header and data pair or a single
 * .kov file, on real files in a sandbox folder. Each test starts from the same six files and
 * mostly compares the whole folder afterwards, so that a half-done step or a stray file shows.
 */
#include "shell/dataset_files.h"

#include <map>

#include "platform/error.h"
#include "platform/paths.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using Files = std::map<std::string, std::string>;

Files files_of(const std::string& folder = ".") {
    Files files;
    for (const std::string& name : files_in(folder)) files[name] = read_bytes(join_path(folder, name));
    return files;
}

class DatasetFiles : public Sandbox {
protected:
    DatasetFiles() {
        for (const auto& [name, bytes] : before) write_bytes(name, bytes);
    }

    // Filled before the constructor's body runs, though declared below it. The upper-case names
    // are asked for in lower case, half lacks its data and SCRATCH its header.
    const Files before{{"NET.##H", "net header"}, {"NET.##D", "net data"},     {"old.##h", "old header"},
                       {"old.##d", "old data"},   {"half.##h", "lone header"}, {"SCRATCH.##D", "lone data"}};
};

TEST_F(DatasetFiles, ACopyReplacesBothFilesOrNeither) {
    std::filesystem::create_directory("sub");
    // Refused in turn: a copy onto itself, also by way of ./Net.v2, which stands for net here, a
    // source without data, a missing folder, and two targets that are folders.
    for (const auto& [source, target] : {std::pair{"net", "net"},
                                         {"net", "./Net.v2"},
                                         {"half", "old"},
                                         {"net", "no/where"},
                                         {"net", "sub/"},
                                         {"net", "."}}) {
        EXPECT_THROW(copy_dataset(source, target), FileError) << source << " to " << target;
        EXPECT_EQ(files_of(), before) << source << " to " << target;
    }
    // Quotes and an extension around the name are accepted, and both files of old are replaced.
    copy_dataset("\"net.##h\"", "old");
    EXPECT_EQ(read_bytes("old.##h"), "net header");
    EXPECT_EQ(read_bytes("old.##d"), "net data");
}

TEST_F(DatasetFiles, ARenameMovesBothFilesOrNeither) {
    EXPECT_THAT(rename_dataset("net", "old").unmoved, ElementsAre("net.##h", "net.##d"));
    EXPECT_THAT(rename_dataset("net", "net.v2").unmoved, ElementsAre("net.##h", "net.##d"));
    EXPECT_THAT(rename_dataset("net", "no/where").unmoved, ElementsAre("net.##h", "net.##d"));
    // Unmoved lists just the file that is in the way, here the header, but the data stays too, as
    // the last check of the folder shows.
    EXPECT_THAT(rename_dataset("net", "half").unmoved, ElementsAre("net.##h"));
    EXPECT_THAT(rename_dataset("net", "scratch").unmoved, ElementsAre("net.##d"));
    EXPECT_THAT(rename_dataset("half", "whole").unmoved, ElementsAre("half.##d"));
    std::filesystem::create_directory("sub");
    for (const char* folder : {"sub/", ".", ".."}) {
        EXPECT_THAT(rename_dataset("net", folder).unmoved, ElementsAre("net.##h", "net.##d")) << folder;
    }
    EXPECT_EQ(files_of(), before);
}

TEST_F(DatasetFiles, ARenameMayChangeTheLettersOfTheNameOnly) {
    write_bytes("one.kov", "single");
    EXPECT_THAT(rename_dataset("net", "Net").unmoved, testing::IsEmpty());
    EXPECT_THAT(rename_dataset("one", "ONE").unmoved, testing::IsEmpty());
    // The very same name is refused, unlike a change of case.
    EXPECT_THAT(rename_dataset("old", "old").unmoved, ElementsAre("old.##h", "old.##d"));
    Files after = before;
    // The new name keeps the letters as typed, and the extension comes out in lower case.
    for (const auto& [from, to] : {std::pair{"NET.##H", "Net.##h"}, {"NET.##D", "Net.##d"}}) {
        after[to] = after[from];
        after.erase(from);
    }
    after["ONE.kov"] = "single";
    EXPECT_EQ(files_of(), after);
}

TEST_F(DatasetFiles, ARenameReachesAnotherFileSystem) {
    // A plain rename cannot cross file systems, and /dev/shm is usually one of its own in memory.
    // The template must be writable, as mkdtemp fills in the X's in place.
    std::string elsewhere = "/dev/shm/kovalt-XXXXXX";
    ASSERT_NE(mkdtemp(elsewhere.data()), nullptr);
    EXPECT_THAT(rename_dataset("net", elsewhere + "/moved").unmoved, testing::IsEmpty());
    EXPECT_EQ(files_of(elsewhere), (Files{{"moved.##h", "net header"}, {"moved.##d", "net data"}}));
    EXPECT_FALSE(file_exists("net.##h") || file_exists("net.##d"));
    std::filesystem::remove_all(elsewhere);
}

TEST_F(DatasetFiles, ANameMeansTheDatasetThatItWouldLoad) {
    write_bytes("net.2.##h", "second header");
    write_bytes("net.2.##d", "second data");
    write_bytes("one.kov", "single");
    // With files of that full name present, net.2 means them and not net, so the copy holds the
    // second data.
    copy_dataset("net.2", "copy");
    EXPECT_EQ(read_bytes("copy.##d"), "second data");
    EXPECT_THAT(rename_dataset("one", "old").unmoved, ElementsAre("one.kov"));
    EXPECT_THAT(rename_dataset("one", "two").unmoved, testing::IsEmpty());
    // A pair counts once, so two pairs and one .kov file make 3.
    EXPECT_EQ(delete_datasets({"net.2", "two.kov", "copy"}).deleted, 3);
    EXPECT_EQ(files_of(), before);
}

TEST_F(DatasetFiles, OnlyWhatWasRemovedCountsAsDeleted) {
    // A folder at the data file's name cannot be deleted as a file, so stuck is reported as
    // remaining.
    std::filesystem::create_directory("stuck.##d");
    const Deletion result = delete_datasets({"net", "", "  ", "absent", "stuck", "half.##h", "net"});
    // These are net and the lone header of half; blank and absent names, and net the second time,
    // count neither as deleted nor as remaining.
    EXPECT_EQ(result.deleted, 2);
    EXPECT_THAT(result.remaining, ElementsAre("stuck"));
    EXPECT_THAT(files_in("."), ElementsAre("old.##d", "old.##h", "SCRATCH.##D"));
}

}  // namespace
}  // namespace kovalt::test
