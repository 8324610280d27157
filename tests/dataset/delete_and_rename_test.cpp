/*
 * Deletes and renames datasets while programs are killed at numbered steps, other users lack
 * permission, or another program is saving. A typical round empties the folder, writes "net",
 * brings about the interruption and then reads the result with in_words. The next load, delete,
 * rename or write finishes or drops what the killed program left, so the order of looks within a
 * round matters, and the folder is listed afterwards to show that no marker remains. Old and new
 * differ in title and cells, which makes a mixture of one header with the other data visible.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/paths.h"
#include "storage/dataset_files.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

using DeleteAndRename = Sandbox;

// Needed because a test runs many rounds in one sandbox, and what a kill left would otherwise
// reach into the next.
void clear_folder() {
    for (const std::string& name : files_in(".")) fs::remove_all(name);
}

const Rows old_rows{{0, 1, 1}, {1, 0, 0}, {1, 0, 0}};
/// Fewer cells than the old ones, so that a header of one save over the cells of the other shows.
const Rows new_rows{{0, 7}, {7, 0}};

void save_new_net() { write_dataset("net", new_rows, {.rows = {"x", "y"}, .title = "new"}); }

// Gives title and cells, as in "old, old cells", or "none" when there is no dataset, or the
// message of a failed load. The load is a real one and so may itself finish an interrupted delete
// or rename.
std::string in_words(const std::string& name) {
    return loaded_in_words(name, {{"new cells", new_rows}, {"old cells", old_rows}});
}

// Steps of a save's commit in the order they come, and whether a load reads the new dataset after a kill there,
// replacing a former one and making a new one.
struct CommitStep {
    int step;
    bool new_over_former, new_without_former;
};
// With a former dataset the change comes at step 2; without one a load reads the new pair already
// from step 6.
const std::vector<CommitStep> commit_steps{{1, false, false}, {6, false, true}, {2, true, true},
                                           {3, true, true},   {4, true, true},  {5, true, true}};

/// "net" as a save killed at the step leaves it, over the old dataset or none; and what a load of it then reads.
std::string net_after_save_killed_at(const CommitStep& step, bool former) {
    clear_folder();
    if (former) write_dataset("net", old_rows, {.title = "old"});
    // The answer tells whether the save was killed at the step, so a step that no longer comes
    // fails here instead of passing as an uninterrupted save.
    EXPECT_TRUE(killed_at_step(step.step, save_new_net));
    if (former ? step.new_over_former : step.new_without_former) return "new, new cells";
    return former ? "old, old cells" : "none";
}

TEST_F(DeleteAndRename, AfterASaveCutShortActOnTheDatasetThatALoadReadsAndLeaveNothingOfItBehind) {
    for (const bool former : {true, false}) {
        for (const CommitStep& step : commit_steps) {
            SCOPED_TRACE(fmt::format("step {}, {}", step.step, former ? "replacing" : "new"));
            // This is what a load would read, worked out from the table and not by loading, since
            // a load could settle the leftovers before the delete meets them.
            const std::string loaded = net_after_save_killed_at(step, former);
            EXPECT_EQ(remove_dataset_files(files_to_write("net")), loaded != "none");
            EXPECT_EQ(in_words("net"), "none");
            // Writing an unrelated dataset sweeps out what the killed save left, so that only its
            // own two files may remain.
            write_dataset("other", {{1}});
            EXPECT_THAT(files_in("."), UnorderedElementsAre("other.##h", "other.##d"));

            net_after_save_killed_at(step, former);
            // With nothing to rename, the rename refuses; the list expected below then drops the
            // two moved names at its front.
            if (loaded == "none") {
                EXPECT_THROW(move_dataset_files(files_to_write("net"), files_to_create("moved", false)), FileError);
            } else {
                move_dataset_files(files_to_write("net"), files_to_create("moved", false));
            }
            EXPECT_EQ(in_words("moved"), loaded);
            EXPECT_EQ(in_words("net"), "none");
            write_dataset("other", {{1}});
            const std::vector<std::string> moved{"moved.##h", "moved.##d", "other.##h", "other.##d"};
            EXPECT_THAT(files_in("."), UnorderedElementsAreArray(
                                           loaded == "none" ? std::vector(moved.begin() + 2, moved.end()) : moved));
        }
    }
}

void delete_net() { remove_dataset_files(files_to_write("net")); }

/// A removal records itself at 9, removes the header at 10, the data at 11, and its marker at 12.
const std::vector<int> removal_steps{9, 10, 11, 12};

TEST_F(DeleteAndRename, ADeleteCutShortIsFinishedByTheNextLookAlsoWhenThatIsCutShort) {
    for (const int step : removal_steps) {
        for (const Copies copies : {Copies::none, Copies::anew, Copies::into_former_identities}) {
            // No upper bound is needed: each round cuts the completing pass at a later change,
            // until that pass gets through uncut and the loop breaks. That last round is checked
            // too.
            for (int change = 1;; ++change) {
                SCOPED_TRACE(fmt::format("step {}, change {}, {}", step, change, copying_in_words(copies)));
                clear_folder();
                write_dataset("net", old_rows, {.title = "old"});
                ASSERT_TRUE(killed_at_step(step, delete_net));
                // Taken before any copying, since the last kind of copy puts the files back into
                // the identities they had after the kill.
                const Identities former = identities_of_files();
                if (copies != Copies::none) copy_away_and_back();
                const bool cut = killed_at_step(
                    8, [] { complete_interrupted_pair("net.##h"); }, change);
                // Copying once more, after the completing pass may itself have been cut, must not
                // bring the dataset back.
                if (copies == Copies::anew) copy_away_and_back();
                if (copies == Copies::into_former_identities) copy_away_and_back_into(former);
                EXPECT_EQ(in_words("net"), "none");
                write_dataset("other", {{1}});
                EXPECT_THAT(files_in("."), UnorderedElementsAre("other.##h", "other.##d"));
                if (!cut) break;
            }
        }
    }
}

TEST_F(DeleteAndRename, ADeleteCutShortKeepsTheFilesPutBackSince) {
    for (const int step : {9, 10, 11}) {
        for (const bool copied_over : {true, false}) {
            SCOPED_TRACE(fmt::format("step {}, {}", step, copied_over ? "copied over" : "removed and copied"));
            clear_folder();
            write_dataset("net", old_rows, {.title = "old"});
            fs::remove_all("../backup");
            copy_files(".", "../backup");
            ASSERT_TRUE(killed_at_step(step, delete_net));
            // Put back later by another tool, which writes over a file that is still there, or replaces it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (const char* name : {"net.##h", "net.##d"}) {
                // After step 10 the header is already gone and after 11 the data too; fs::remove
                // merely returns false for a file that is not there. Removing first makes a new
                // file, while copying over one keeps its identity.
                if (!copied_over) fs::remove(name);
                fs::copy_file(fs::path("../backup") / name, name, fs::copy_options::overwrite_existing);
            }
            // The pending record concerns the files as they were, so the load must give the ones
            // put back and clear the marker.
            EXPECT_EQ(in_words("net"), "old, old cells");
            EXPECT_THAT(files_in("."), UnorderedElementsAre("net.##h", "net.##d"));
        }
    }
}

TEST_F(DeleteAndRename, ADeleteCutShortThatAnEarlierVersionRecordedIsFinishedAsEver) {
    write_dataset("net", old_rows, {.title = "old"});
    ASSERT_TRUE(killed_at_step(9, delete_net));
    // An earlier version recorded the two files alone.
    std::string record("remove\0", 7);
    // The record is the word and the two full paths, each ended by a zero byte; the length 7 above
    // keeps the word's own zero.
    for (const char* name : {"net.##h", "net.##d"}) record.append(fs::current_path() / name).push_back('\0');
    for (const std::string& name : files_in(".")) {
        if (name.starts_with(".kovalt-pair-")) write_bytes(name, record);
    }
    // The answer of this look goes unchecked, as it may meet the files while they vanish; what
    // counts is that it empties the folder.
    in_words("net");
    EXPECT_THAT(files_in("."), testing::IsEmpty());
    EXPECT_EQ(in_words("net"), "none");
}

TEST_F(DeleteAndRename, ARenameInLetterCaseCutShortIsFinishedByTheNextLook) {
    const auto rename_to = [](const char* name) {
        return [name] { move_dataset_files(files_to_write("net"), files_to_create(name, false)); };
    };
    for (const bool load_first : {true, false}) {
        SCOPED_TRACE(load_first ? "a load comes first" : "a rename comes first");
        clear_folder();
        write_dataset("net", old_rows, {.title = "old"});
        // Step 13 is reached by this change of case and is not among the steps of the commit or
        // the removal.
        ASSERT_TRUE(killed_at_step(13, rename_to("Net")));
        if (load_first) {
            EXPECT_EQ(in_words("Net"), "old, old cells");
            EXPECT_THAT(files_in("."), UnorderedElementsAre("Net.##h", "Net.##d"));
        }
        // Without the load, this rename must first finish the one to Net; either way it finds the
        // files by "net" in whatever case they have.
        rename_to("NET")();
        EXPECT_EQ(in_words("NET"), "old, old cells");
        EXPECT_THAT(files_in("."), UnorderedElementsAre("NET.##h", "NET.##d"));
    }
}

TEST_F(DeleteAndRename, ARenameOntoAnotherDriveCopiesEitherFormWholeAndLeavesNothingBehind) {
    if (!may_make_small_disk()) GTEST_SKIP() << no_small_disk;
    // The folder and ../home lie on different file systems, where a plain rename is impossible and
    // the files have to be copied and then removed.
    const std::string seen = on_small_disk(1 << 20, [] {
        write_dataset("net", old_rows, {.title = "pair"});
        write_dataset("one.kov", new_rows, {.title = "single"});
        // A link moves as a link, to the file that it led to.
        write_dataset("../home/real.kov", new_rows, {.title = "linked"});
        fs::create_symlink(fs::absolute("../home/real.kov"), "link.kov");
        move_dataset_files(files_to_write("net"), files_to_create("../home/net", false));
        move_dataset_files(files_to_write("one.kov"), files_to_create("../home/one.kov", true));
        move_dataset_files(files_to_write("link.kov"), files_to_create("../home/link.kov", true));
        return fmt::format("{}; {}; {}{}; here: {}; there: {}", in_words("../home/net"), in_words("../home/one.kov"),
                           in_words("../home/link.kov"), fs::is_symlink("../home/link.kov") ? " through a link" : "",
                           fmt::join(files_in("."), " "), fmt::join(files_in("../home"), " "));
    });
    EXPECT_EQ(seen,
              "pair, old cells; single, new cells; linked, new cells through a link; here: ; there: link.kov net.##d "
              "net.##h one.kov real.kov");
}

TEST_F(DeleteAndRename, ADeleteCutShortIsGoneForAUserWhoMayNotWriteTheFolder) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    // Others may enter and read but not write, so the other user's look cannot finish the delete.
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0755));
    // Recorded and nothing removed yet, the files are there but cannot be opened; once the header has gone, the name
    // is free.
    for (const int step : {9, 10}) {
        SCOPED_TRACE(step);
        clear_folder();
        write_dataset("net", old_rows, {.title = "old"});
        ASSERT_TRUE(killed_at_step(step, delete_net));
        const std::vector<std::string> left = files_in(".");
        const auto first_look = step == 9 ? HasSubstr("Unable to open file net.##h") : HasSubstr("none");
        EXPECT_THAT(as_another_user([] { return in_words("net"); }), first_look);
        EXPECT_THAT(files_in("."), UnorderedElementsAreArray(left));
        // The owner's first look gives the same answer but also completes the delete, so the
        // second finds nothing.
        EXPECT_THAT(in_words("net"), first_look);
        EXPECT_EQ(in_words("net"), "none");
        EXPECT_THAT(files_in("."), testing::IsEmpty());
    }
}

TEST_F(DeleteAndRename, OfAnotherUsersDatasetInAStickyFolderThatMayNotBeMadeChangeNothing) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    // In a folder with the sticky bit everyone may create files, but removing or renaming one is
    // left to its owner, the folder's owner or root.
    fs::permissions(".", fs::perms(01777));
    // The other user may read the files, and so copy them, but not remove them: both, or the data of a pair whose
    // header is theirs.
    for (const bool header_theirs : {false, true}) {
        SCOPED_TRACE(header_theirs ? "the header theirs" : "both files the user's");
        clear_folder();
        write_dataset("net", old_rows, {.title = "old"});
        if (header_theirs) {
            ASSERT_EQ(chown("net.##h", another_user(), another_user()), 0);
        }
        const std::string kept = header_theirs ? "net.##d" : "net.##h";  // the first that they may not remove
        EXPECT_THAT(as_another_user([] {
                        move_dataset_files(files_to_write("net"), files_to_create("moved", false));
                        // The empty string would mean that the move went through; a refusal comes
                        // back as its message, which has to name the file.
                        return std::string();
                    }),
                    HasSubstr(kept));
        EXPECT_THAT(files_in("."), UnorderedElementsAre("net.##h", "net.##d"));
        EXPECT_THAT(as_another_user([] {
                        remove_dataset_files(files_to_write("net"));
                        return std::string();
                    }),
                    HasSubstr(kept));
        EXPECT_THAT(files_in("."), UnorderedElementsAre("net.##h", "net.##d"));
        // Nor does either record or commit anything first, to be cut short at.
        for (const int step : {1, 6, 2, 3, 4, 5, 9, 10, 11, 12}) {
            // The answer is false when no kill came at the step, so "refused" means that neither
            // delete nor rename got as far as this.
            EXPECT_EQ(as_another_user([step] {
                          return killed_at_step(step, delete_net) ||
                                         killed_at_step(step,
                                                        [] {
                                                            move_dataset_files(files_to_write("net"),
                                                                               files_to_create("moved", false));
                                                        })
                                     ? "cut short"
                                     : "refused";
                      }),
                      "refused");
        }
        EXPECT_THAT(files_in("."), UnorderedElementsAre("net.##h", "net.##d"));
        EXPECT_EQ(in_words("net"), "old, old cells");
    }
}

TEST_F(DeleteAndRename, ARenameCutShortLeavesTheDatasetWholeUnderTheOldNameOrTheNewOneOrBoth) {
    std::string elsewhere = "/dev/shm/kovalt-XXXXXX";
    // mkdtemp replaces the six X in place, so elsewhere then holds the real name. /dev/shm is
    // usually a file system of its own, which makes a rename into it a copy.
    ASSERT_NE(mkdtemp(elsewhere.data()), nullptr);
    struct Kill {
        int step;
        bool old_stands, new_stands;
    };
    // The new pair is committed first, then the old one removed.
    std::vector<Kill> kills;
    // No dataset has the new name yet, so its commit follows the column for no former one, and the
    // old dataset stays until the removal starts.
    for (const CommitStep& step : commit_steps) kills.push_back({step.step, true, step.new_without_former});
    for (const int step : removal_steps) kills.push_back({step, false, true});
    for (const std::string& target : {std::string("moved"), elsewhere + "/moved"}) {
        for (const Kill& kill : kills) {
            SCOPED_TRACE(fmt::format("step {} into {}", kill.step, target));
            clear_folder();
            for (const std::string& name : files_in(elsewhere)) fs::remove(fs::path(elsewhere) / name);
            write_dataset("net", old_rows, {.title = "old"});
            ASSERT_TRUE(killed_at_step(
                kill.step, [&target] { move_dataset_files(files_to_write("net"), files_to_create(target, false)); }));
            // A load that meets a removal just recorded finds the files gone as it opens them, and the name free after.
            if (kill.step == 9) {
                EXPECT_EQ(in_words("net"), "ERROR: Unable to open file net.##h for INPUT.");
            }
            // Between the commit and the removal both names load, but at no step does neither.
            EXPECT_EQ(in_words("net"), kill.old_stands ? "old, old cells" : "none");
            EXPECT_EQ(in_words(target), kill.new_stands ? "old, old cells" : "none");
            // What the killed rename left goes with the next write into each folder.
            write_dataset("other", {{1}});
            write_dataset(elsewhere + "/other", {{1}});
            std::vector<std::string> here{"other.##h", "other.##d"}, there = here;
            if (kill.old_stands) here.insert(here.end(), {"net.##h", "net.##d"});
            if (kill.new_stands) {
                std::vector<std::string>& folder = target == "moved" ? here : there;
                folder.insert(folder.end(), {"moved.##h", "moved.##d"});
            }
            EXPECT_THAT(files_in("."), UnorderedElementsAreArray(here));
            EXPECT_THAT(files_in(elsewhere), UnorderedElementsAreArray(there));
        }
    }
    fs::remove_all(elsewhere);
}

TEST_F(DeleteAndRename, WaitForAnotherProgramsSaveOfEitherPairAndThenFollowItWhole) {
    // theirs runs in the program that is held and mine in this one, which has to wait and then act
    // on what theirs left. A rename onto a name that theirs has just taken is refused, and both
    // datasets stand.
    struct Case {
        const char* name;
        std::function<void()> theirs, mine;
        /// What loads of "net" and "moved" give afterwards.
        const char* net;
        const char* moved;
        bool refused;
    };
    const auto rename_net = [] { move_dataset_files(files_to_write("net"), files_to_create("moved", false)); };
    const std::vector<Case> cases{
        {"delete during their save", save_new_net, delete_net, "none", "none", false},
        {"rename during their save of the dataset", save_new_net, rename_net, "none", "new, new cells", false},
        {"rename during their save under the new name", [] { write_dataset("moved", new_rows, {.title = "new"}); },
         rename_net, "old, old cells", "new, new cells", true},
    };
    // Steps at which the other program's marker is in place: before it keeps the former header aside, before the
    // first rename, between the two, and after both.
    for (const Case& c : cases) {
        for (const int step : {6, 2, 3, 4}) {
            SCOPED_TRACE(fmt::format("{}, the other held at step {}", c.name, step));
            clear_folder();
            write_dataset("net", old_rows, {.title = "old"});
            HeldSave save({step}, c.theirs);
            // The other program must be stopped at its step before mine starts, or there would be
            // nothing to wait for.
            ASSERT_TRUE(save.await_hold());
            {
                // Lets the held save go on once mine looks at it; held any longer, mine would wait
                // for a save that cannot end.
                const ReleasedAtFirstLook release(save);
                if (c.refused) {
                    EXPECT_THROW(c.mine(), FileError);
                } else {
                    c.mine();
                }
                // A count of 0 would mean that mine went ahead without noticing the other save.
                EXPECT_GT(release.looks(), 0);
            }
            save.release();  // in case it was never released
            EXPECT_TRUE(save.finished());
            EXPECT_EQ(in_words("net"), c.net);
            EXPECT_EQ(in_words("moved"), c.moved);
            for (const std::string& name : files_in(".")) EXPECT_FALSE(name.starts_with(".")) << name;
        }
    }
}

}  // namespace
}  // namespace kovalt::test
