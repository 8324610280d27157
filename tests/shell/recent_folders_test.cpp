/*
 * Checks RecentFolders against real folders and the exact bytes of its saved list. Tests prepare a
 * list file or leave it out, load it, enter folders, then compare the entries or the file.
 * Entering moves the current folder as well as the list, and saving depends on an earlier load.
 */
#include "shell/recent_folders.h"

#include "base/settings.h"
#include "platform/paths.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

class Folders : public Sandbox {
protected:
    Folders() {
        settings.FoldersFile = root + "/folders.txt";
        settings.DataFiles = root + "/standard";
        // Relative names, so they land under root only while it is the current folder.
        for (const char* name : {"standard", "homework", "Łódź"}) EXPECT_TRUE(create_folders(name));
    }

    const std::string root = folder.path();
    RecentFolders recent;
};

TEST_F(Folders, AFolderEnteredGoesToTheTopOnceAndIsSaved) {
    write_bytes(settings.FoldersFile, "/gone\r\n" + root + "/HOMEWORK\r\n");
    recent.load();
    EXPECT_FALSE(recent.enter("/gone"));
    EXPECT_FALSE(recent.enter(""));
    EXPECT_EQ(current_folder(), root);

    EXPECT_TRUE(recent.enter("homework"));
    EXPECT_EQ(current_folder(), root + "/homework");
    EXPECT_TRUE(recent.enter("HOME"));
    // HOMEWORK gives way to homework because case is ignored, HOME resolves to DataFiles, and
    // /gone stays listed though it could not be entered.
    EXPECT_EQ(read_bytes(settings.FoldersFile), root + "/standard\r\n" + root + "/homework\r\n/gone\r\n");
}

TEST_F(Folders, WithoutAFileTheListIsTheDataFolderAndAnyNameReadsBack) {
    recent.load();
    EXPECT_TRUE(recent.enter("Łódź"));
    RecentFolders next_run;
    next_run.load();
    EXPECT_THAT(next_run.entries(), ElementsAre(root + "/Łódź", root + "/standard"));
}

TEST_F(Folders, TheFileKeepsItsEncodingAndSurvivesARunThatDidNotReadIt) {
    const std::string utf16("\xFF\xFE/\0x\0\r\0\n\0", 10);
    write_bytes(settings.FoldersFile, utf16);
    // Succeeds without load(), but must leave the unread list untouched.
    EXPECT_TRUE(recent.enter(root));
    EXPECT_EQ(read_bytes(settings.FoldersFile), utf16);

    recent.load();
    EXPECT_TRUE(recent.enter("/"));
    // One byte-order mark, then the new "/" entry ahead of the old "/x", still two bytes per
    // character.
    EXPECT_EQ(read_bytes(settings.FoldersFile), std::string("\xFF\xFE/\0\r\0\n\0", 8) + utf16.substr(2));
}

TEST_F(Folders, TwoProgramsKeepTheFoldersThatEachEntered) {
    write_bytes(settings.FoldersFile, root + "/standard\r\n");
    RecentFolders other;
    recent.load();
    other.load();
    EXPECT_TRUE(recent.enter(root + "/homework"));
    other.include(root + "/Łódź");  // as its drop-down list does
    EXPECT_TRUE(other.enter(root + "/Łódź"));
    // homework reached the file after other had loaded, so entering must merge the file's entries.
    EXPECT_THAT(other.entries(), ElementsAre(root + "/Łódź", root + "/homework", root + "/standard"));
    EXPECT_TRUE(recent.enter(root + "/standard"));
    // The non-ASCII name brings a UTF-8 mark; plain ASCII lists are saved without one.
    EXPECT_EQ(read_bytes(settings.FoldersFile),
              "\xEF\xBB\xBF" + root + "/standard\r\n" + root + "/Łódź\r\n" + root + "/homework\r\n");
}

}  // namespace
}  // namespace kovalt::test
