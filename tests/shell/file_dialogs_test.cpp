/*
 * Drives the file dialogs (new folder, copy, rename, delete and display) with small scripts handed
 * to play, then checks the messages, the values read back and the files left in the folder. A
 * dataset here is a pair of files, name.##h and name.##d, so most tests end by listing the folder
 * to show that both halves moved or vanished together. Later tests put a save in the way: one
 * killed between its two renames, one held there by a running program, or one whose hidden file
 * another user has locked. The order matters in those tests, since the save has to be stopped or
 * held before the dialog runs, and a held one released before its result is read.
 */
#include <filesystem>

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/file.h>

#include "base/settings.h"
#include "driver/command_test.h"
#include "platform/paths.h"
#include "storage/dataset_files.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"
#include "support/others_locks.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Starts each test with two datasets of different shape, so that a mix-up shows: "harbour" has one
// row of two cells and "mill" a single cell. Tests name files relative to the current folder,
// which is why files_in(".") sees both pairs.
class FileDialogs : public CommandTest {
protected:
    FileDialogs() {
        write_dataset("harbour", {{1, 2}});
        write_dataset("mill", {{3}});
    }
};

TEST_F(FileDialogs, ANewFolderNeedsItsParentAndAFreeName) {
    // Taking at(0) relies on the command giving a message on success as well as on failure; a
    // silent run would throw here.
    const auto create = [&](const std::string& name) {
        return play("command New1Click\nset NewDirName = " + name + "\nok").messages.at(0);
    };
    EXPECT_EQ(create("survey"), "Folder sucessfully created.");
    EXPECT_EQ(create("survey"), "Error. Folder could not be created.");
    // The parent "two" does not exist, and the listing below shows that it is not made along the
    // way.
    EXPECT_EQ(create("two/deep"), "Error. Folder could not be created.");
    EXPECT_THAT(folders_in("."), ElementsAre("survey"));
}

TEST_F(FileDialogs, ACopyGoesIntoTheOutputFolderAndNeverOntoItself) {
    // The last dataset fills OldFn when the dialog opens, while NewFn starts empty. The name
    // mill.v2 is this test's case of a copy onto its own source.
    settings.LastDataset = "mill";
    Transcript t = play("command Copy1Click\nget OldFn\nget NewFn\nset NewFn = mill.v2\nok");
    EXPECT_THAT(t.values, ElementsAre("mill", ""));
    EXPECT_THAT(t.messages, ElementsAre("Error copying file!"));

    ASSERT_TRUE(create_folders("out"));
    settings.OutputDir = "out";
    // NewFn is left alone this time, so the name comes from the dialog: harbour with a 2 added,
    // placed in the output folder.
    t = play("command Copy1Click\nset OldFn = harbour\nok");
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_EQ(read_stack("out/harbour2"), read_stack("harbour"));
    // Copying harbour does not make it the last dataset, unlike the rename tested next.
    EXPECT_EQ(settings.LastDataset, "mill");
}

TEST_F(FileDialogs, ARenameReportsEachFileInItsWayAndLeavesTheNewNameBehind) {
    settings.DisplayFullPathnames = false;
    // The choice is given before the click that asks for it. The first use picks the existing mill
    // as the new name and is refused with three messages, one for the dataset and one for each
    // file of the pair; the second use moves both files to the free name port.
    const Transcript t = play(R"(
        command RenameKovaltFile1Click
        set OldFn = harbour
        choose mill.##h
        click NewFnBrowse
        ok
        command RenameKovaltFile1Click
        set OldFn = harbour
        set NewFn = port
        ok)");
    EXPECT_THAT(t.messages, ElementsAre("ERROR:  Dataset already exists.", "Problem renaming harbour.##h",
                                        "Problem renaming harbour.##d"));
    EXPECT_THAT(files_in("."), ElementsAre("mill.##d", "mill.##h", "port.##d", "port.##h"));
    EXPECT_EQ(settings.LastDataset, "port");
}

TEST_F(FileDialogs, ARenameToAHiddenNameOfTheSuiteIsRefusedAndOneFromItIsNot) {
    // Only the new name is held to this rule. The second half of the test uses a hidden name as
    // OldFn and expects no message, so such a dataset can still be renamed away.
    const Transcript t = play("command RenameKovaltFile1Click\nset OldFn = harbour\nset NewFn = .kovalt-pair-mine\nok");
    EXPECT_THAT(t.messages, ElementsAre(testing::HasSubstr("a name that begins with .kovalt- is kept")));
    EXPECT_THAT(files_in("."), ElementsAre("harbour.##d", "harbour.##h", "mill.##d", "mill.##h"));
    // A dataset that an earlier version let have such a name is renamed away.
    std::filesystem::rename("mill.##h", ".kovalt-pair-mill.##h");
    std::filesystem::rename("mill.##d", ".kovalt-pair-mill.##d");
    EXPECT_THAT(play("command RenameKovaltFile1Click\nset OldFn = .kovalt-pair-mill\nset NewFn = mill\nok").messages,
                IsEmpty());
    EXPECT_THAT(files_in("."), ElementsAre("harbour.##d", "harbour.##h", "mill.##d", "mill.##h"));
}

TEST_F(FileDialogs, TheDeleteListIsFilledByBrowsingAndKeptBetweenUses) {
    const std::string data = folder.path();
    // Browsing adds to the list instead of replacing it, and several files can be chosen at once.
    // Leaving with Exit and opening the dialog again keeps the three entries.
    const Transcript t = play(R"(
        command DeleteKovaltFile1Click
        choose mill.##h
        click Browse
        choose harbour.##h | absent.##h
        click Browse
        click Exit
        command DeleteKovaltFile1Click
        get Memo1
        click Delete
        get Memo1
        get Label1
        click Clear
        get Label1)");
    // Three entries give a count of two: datasets are counted, not their four files, and
    // absent.##h adds nothing. The list is empty after Delete even so, and Clear sets the count
    // back to 0.
    EXPECT_THAT(t.values, ElementsAre("mill|" + data + "/harbour.##h|" + data + "/absent.##h", "", "2 files deleted.",
                                      "0 files deleted."));
    EXPECT_THAT(files_in("."), IsEmpty());
}

TEST_F(FileDialogs, ADeleteOrARenameAfterASaveCutShortActsOnTheDatasetThatALoadReads) {
    // A save of other cells as "harbour", over the former dataset or as a new one, killed with its header in place
    // and its data still staged.
    for (const bool former : {true, false}) {
        SCOPED_TRACE(former ? "over a former dataset" : "a new dataset");
        const auto save_cut_short = [former] {
            // The titles "old" and "new" tell later which of the two saves was acted on.
            if (former) write_dataset("harbour", {{1, 2}}, {.title = "old"});
            ASSERT_TRUE(killed_at_step(3, [] { write_dataset("harbour", {{0, 7}, {7, 0}}, {.title = "new"}); }));
        };
        // The fixture has already written harbour; without this removal the "new dataset" pass
        // would save over a former one.
        remove_dataset_files(files_to_create("harbour", false));
        save_cut_short();
        Transcript t =
            play("command DeleteKovaltFile1Click\nset Memo1 = harbour\nclick Delete\nget Label1\nclick Exit");
        EXPECT_THAT(t.values, ElementsAre("1 files deleted."));
        EXPECT_FALSE(files_to_read("harbour"));
        // The listing includes hidden files, so it also shows that nothing staged by the killed
        // save remains.
        EXPECT_THAT(files_in("."), ElementsAre("mill.##d", "mill.##h"));

        save_cut_short();
        t = play("command RenameKovaltFile1Click\nset OldFn = harbour\nset NewFn = port\nok");
        EXPECT_THAT(t.messages, IsEmpty());
        // The rename has to carry the cut-short save to its end before moving it; the title and
        // rows are those of that save, even where a former dataset existed.
        EXPECT_EQ(read_dataset("port").title, "new");
        EXPECT_THAT(read_stack("port"), ElementsAre(Rows{{0, 7}, {7, 0}}));
        EXPECT_FALSE(files_to_read("harbour"));
        EXPECT_THAT(files_in("."), ElementsAre("mill.##d", "mill.##h", "port.##d", "port.##h"));
        // Frees the name port for the second pass, whose rename would otherwise be refused because
        // the dataset exists.
        remove_dataset_files(files_to_create("port", false));
    }
}

TEST_F(FileDialogs, ARenameInLetterCaseCutShortBetweenItsFilesIsFinishedByTheNextRename) {
    // The step number must fall between the moves of the two files. If move_dataset_files gains or
    // loses a step before that point, 13 has to change with it.
    ASSERT_TRUE(
        killed_at_step(13, [] { move_dataset_files(files_to_write("harbour"), files_to_create("Harbour", false)); }));
    const Transcript t = play("command RenameKovaltFile1Click\nset OldFn = Harbour\nset NewFn = port\nok");
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_THAT(read_stack("port"), ElementsAre(Rows{{1, 2}}));
    EXPECT_THAT(files_in("."), ElementsAre("mill.##d", "mill.##h", "port.##d", "port.##h"));
}

TEST_F(FileDialogs, ARenameDuringAnotherProgramsFirstSaveOfTheDatasetWaitsForIt) {
    // Makes the save below a first one, with no former dataset to fall back on.
    remove_dataset_files(files_to_create("harbour", false));
    // Held between its two renames: the new header in place, the data not yet.
    HeldSave save({3}, [] { write_dataset("harbour", {{0, 7}, {7, 0}}, {.title = "new"}); });
    ASSERT_TRUE(save.await_hold());
    {
        // The rename runs while the save is held, so something has to let the save go from within
        // play. This does so when the rename first looks, and looks() above 0 proves that the
        // rename did meet the unfinished save.
        const ReleasedAtFirstLook release(save);
        const Transcript t = play("command RenameKovaltFile1Click\nset OldFn = harbour\nset NewFn = port\nok");
        EXPECT_THAT(t.messages, IsEmpty());
        EXPECT_GT(release.looks(), 0);
    }
    // Reached even if the rename never looked, so that finished() is not asked about a save still
    // held.
    save.release();
    EXPECT_TRUE(save.finished());
    EXPECT_EQ(read_dataset("port").title, "new");
    EXPECT_FALSE(files_to_read("harbour"));
    EXPECT_THAT(files_in("."), ElementsAre("mill.##d", "mill.##h", "port.##d", "port.##h"));
}

TEST_F(FileDialogs, OnlyAChosenDatasetThatExistsIsDisplayed) {
    // With nothing chosen, the click leaves no output at all, not even a message.
    EXPECT_EQ(play("click D").text, "");
    EXPECT_THAT(play("choose mill.##h\nclick D").log(), testing::HasSubstr("1 rows, 1 columns"));
    EXPECT_EQ(play("choose absent.##h\nclick D").text, "[message] File absent does not exist.\n");
}

/// Leaves "harbour" as a save of it killed between its renames leaves it, and returns the hidden file beside it that
/// tells what that save did.
std::string leave_save_of_harbour_cut_short() {
    // EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value; the
    // search below therefore runs even after a failure.
    EXPECT_TRUE(killed_at_step(3, [] { write_dataset("harbour", {{0, 7}, {7, 0}}, {.title = "new"}); }));
    for (const std::string& name : files_in(".")) {
        if (name.starts_with(".kovalt-pair-")) return name;
    }
    return "no hidden file";
}

constexpr const char* rename_harbour = "command RenameKovaltFile1Click\nset OldFn = harbour\nset NewFn = port\nok";
// Label1 and Memo1 are read after the Delete, so the values are the count and then the entries
// still listed, such as "1 files deleted." and "harbour".
constexpr const char* delete_harbour_and_mill =
    "command DeleteKovaltFile1Click\nset Memo1 = harbour|mill\nclick Delete\nget Label1\nget Memo1\nclick Exit";

TEST_F(FileDialogs, ARenameOrDeleteThatAnotherUsersLocksKeepOutOrThatIsStoppedWhileItWaitsSaysSoInItsOwnWords) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    fs::permissions("..", fs::perms(0755));
    // The other user must be able to reach and write in this folder. The sticky bit keeps users
    // from renaming or removing each other's files in it.
    fs::permissions(".", fs::perms(01777));
    const std::string hidden = leave_save_of_harbour_cut_short();
    {
        // An exclusive lock of the whole file, as one who settles it holds, keeps this user from finishing that save.
        OthersLock lock(hidden, Locks{LOCK_EX, F_SETLK}, 1);
        ASSERT_TRUE(lock.holds());
        // The stop comes before the command, so it is already pending when the rename starts to
        // wait.
        Transcript t = play(std::string("stop\n") + rename_harbour);
        EXPECT_THAT(t.messages, ElementsAre("Unable to rename harbour.##h: STOP was pressed while waiting for another "
                                            "program. harbour.##h was not renamed."));
        // STOP ends the Delete: neither dataset is deleted.
        t = play(std::string("stop\n") + delete_harbour_and_mill);
        EXPECT_THAT(t.messages, ElementsAre("Unable to remove harbour.##h: STOP was pressed while waiting for another "
                                            "program. harbour.##h was not removed."));
        EXPECT_THAT(t.values, ElementsAre("0 files deleted.", "harbour|mill"));

        // The part shared by both messages. It breaks off after "keeps this " so that each can go
        // on with "rename" or "removal". The user number matches the 1 given to OthersLock.
        const std::string held = fmt::format(
            ": a save of it that did not end left the hidden file {} beside it, and a lock of user number {} on that "
            "file keeps this ",
            hidden, another_user(1));
        t = play(rename_harbour);
        EXPECT_THAT(t.messages, ElementsAre("Unable to rename harbour.##h" + held +
                                            "rename from finishing that one. Rename again once that lock is gone."));
        t = play(delete_harbour_and_mill);
        EXPECT_THAT(t.messages, ElementsAre("Unable to remove harbour.##h" + held +
                                            "removal from finishing that one. Remove again once that lock is gone."));
        // Without STOP, a dataset that cannot be removed does not end the Delete: mill goes, and
        // harbour stays listed for another try.
        EXPECT_THAT(t.values, ElementsAre("1 files deleted.", "harbour"));
        EXPECT_FALSE(files_to_read("port"));
        // Reading still works under the lock and gives the new save, although that save is not
        // finished.
        EXPECT_EQ(read_dataset("harbour").title, "new");
    }
    // Once the lock is gone, the Rename finishes that save and moves what it saved.
    EXPECT_THAT(play(rename_harbour).messages, IsEmpty());
    EXPECT_EQ(read_dataset("port").title, "new");
    EXPECT_THAT(files_in("."), ElementsAre("port.##d", "port.##h"));
}

TEST_F(FileDialogs, ARenameOrDeleteStoppedWhileAnotherProgramSavesTheDatasetSaysThatItWasNotDone) {
    HeldSave save({3}, [] { write_dataset("harbour", {{0, 7}, {7, 0}}, {.title = "new"}); });
    ASSERT_TRUE(save.await_hold());  // between its two renames, until released
    // The save stays held throughout, so STOP is the only thing that ends this wait.
    EXPECT_THAT(play(std::string("stop\n") + rename_harbour).messages,
                ElementsAre("Unable to rename harbour.##h: STOP was pressed while waiting for another program. "
                            "harbour.##h was not renamed."));
    const Transcript t = play(std::string("stop\n") + delete_harbour_and_mill);
    EXPECT_THAT(t.messages, ElementsAre("Unable to remove harbour.##h: STOP was pressed while waiting for another "
                                        "program. harbour.##h was not removed."));
    EXPECT_THAT(t.values, ElementsAre("0 files deleted.", "harbour|mill"));
    save.release();
    EXPECT_TRUE(save.finished());
    EXPECT_EQ(read_dataset("harbour").title, "new");
    // Neither stopped command disturbed the save: it completes in place, and mill is untouched.
    EXPECT_THAT(files_in("."), ElementsAre("harbour.##d", "harbour.##h", "mill.##d", "mill.##h"));
}

TEST_F(FileDialogs, ARenameOrDeleteThatAnotherUsersLocksKeepOutSaysSoOnADriveThatKeepsNoModes) {
    if (!may_act_as_another_user() || !may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    std::filesystem::permissions("..", std::filesystem::perms(0755));
    // Such a drive exchanges no names, and so a lock for reading keeps this user from taking over the hidden file.
    const std::string said = on_drive_without_modes_anew(std::nullopt, [this] {
        write_dataset("harbour", {{1, 2}});
        write_dataset("mill", {{3}});
        const std::string hidden = leave_save_of_harbour_cut_short();
        OthersLock lock(hidden, Locks{LOCK_SH, F_SETLK}, 1);
        // Returned in place of the messages, so that a lock that could not be taken shows up by
        // name in the comparison below.
        if (!lock.holds()) return std::string("not locked");
        const Transcript renamed = play(rename_harbour), deleted = play(delete_harbour_and_mill);
        return fmt::format("{} | {} | {} | {}", fmt::join(renamed.messages, "; "), fmt::join(deleted.messages, "; "),
                           fmt::join(deleted.values, "; "), files_to_read("port") ? "port" : "no port");
    });
    const std::size_t at = said.find(".kovalt-pair-");
    // The hidden name is made inside the callback, so it is cut out of the message: 13 characters
    // of ".kovalt-pair-" and 16 more. The test for npos matters because substr would throw on it.
    const std::string hidden = at == std::string::npos ? "no hidden file" : said.substr(at, 29);
    const std::string held = fmt::format(
        ": a save of it that did not end left the hidden file {} beside it, and a lock of user number {} on that file "
        "keeps this ",
        hidden, another_user(1));
    EXPECT_EQ(said, fmt::format("Unable to rename harbour.##h{}rename from finishing that one. Rename again once that "
                                "lock is gone. | Unable to remove harbour.##h{}removal from finishing that one. "
                                "Remove again once that lock is gone. | 1 files deleted.; harbour | no port",
                                held, held));
}

TEST_F(FileDialogs, ADisplayStoppedWhileAnotherUsersSaveHoldsTheDatasetSaysThatItWasNotLoaded) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    const auto save_quay = [](const char* title) {
        // Ends the process at once if the change of user fails, so that quay is never written as
        // the wrong user.
        if (!become_another_user()) _exit(3);
        write_dataset("quay", {{0, 7}, {7, 0}}, {.title = title});
    };
    // The other user's dataset, and that user's save of it, which holds its lock on the marker between its two
    // renames until released.
    ASSERT_TRUE(HeldSave({}, [&] { save_quay("old"); }).finished());
    HeldSave save({3}, [&] { save_quay("new"); });
    ASSERT_TRUE(save.await_hold());
    const Transcript t = play("stop\nchoose quay.##h\nclick D");
    EXPECT_THAT(t.messages, ElementsAre("Unable to load quay.##h: STOP was pressed while waiting for another program. "
                                        "quay.##h was not loaded."));
    // The former dataset is not shown in place of the one being saved; a stopped display logs
    // nothing.
    EXPECT_THAT(t.logs, IsEmpty());
    save.release();
    EXPECT_TRUE(save.finished());
    EXPECT_EQ(read_dataset("quay").title, "new");
}

}  // namespace
}  // namespace kovalt::test
