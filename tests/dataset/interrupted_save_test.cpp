#include <array>
#include <chrono>
#include <filesystem>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/pair_commit.h"
#include "platform/paths.h"
#include "storage/dataset_files.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

using InterruptedSave = Sandbox;

/// Every name in the folder, hidden ones included.
std::vector<std::string> all_files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    return names;
}

std::vector<std::string> hidden_files() {
    std::vector<std::string> names;
    for (const std::string& name : all_files()) {
        if (name.starts_with(".")) names.push_back(name);
    }
    return names;
}

void make_older_by_days(const std::vector<std::string>& names, int days) {
    for (const std::string& name : names)
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
}

/// Saves over "net" in a child process that ends, as a killed program would, at one step of the commit.
void save_killed_at(int step) {
    ASSERT_TRUE(killed_at_step(step,
                               [] {
                                   write_dataset("net", {{0, 7}, {7, 0}}, {.rows = {"x", "y"}, .title = "new"});
                               }))
        << "the save never reached step " << step;
}

TEST_F(InterruptedSave, LeavesTheWholeOldPairOrTheWholeNewOne) {
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        write_dataset("net", {{0, 1, 1}, {1, 0, 0}, {1, 0, 0}}, {.rows = {"a", "b", "c"}, .title = "old"});
        save_killed_at(step);

        // Before its two files are named together, the old dataset stands; from then on, the new one.
        const tsmat loaded = read_dataset("net");
        if (step == 1) {
            EXPECT_EQ(loaded.title, "old");
            EXPECT_TRUE(has_cells(loaded, {{0, 1, 1}, {1, 0, 0}, {1, 0, 0}}));
        } else {
            EXPECT_EQ(loaded.title, "new");
            EXPECT_TRUE(has_cells(loaded, {{0, 7}, {7, 0}}));
            EXPECT_EQ(texts_of(loaded.rdvn), (Texts{"x", "y"}));
        }

        // A commit that the load finished leaves nothing behind. The staging files that the killed save had named
        // before it, or the backup it had yet to drop after it, go with the next write into the folder, as the
        // process that made them has ended.
        EXPECT_EQ(hidden_files().empty(), step >= 2 && step <= 4);
        write_dataset("other", {{1}});
        EXPECT_THAT(all_files(), UnorderedElementsAre("net.##h", "net.##d", "other.##h", "other.##d"));
    }
}

const Rows old_cells{{0, 1, 1}, {1, 0, 0}, {1, 0, 0}};

/// The whole new dataset of save_killed_at, or the whole former one, or none where there was none.
void expect_pair(bool is_new, bool former) {
    if (!is_new && !former) {
        EXPECT_FALSE(file_exists("net.##h") || file_exists("net.##d"));
        return;
    }
    const tsmat loaded = read_dataset("net");
    EXPECT_EQ(loaded.title, is_new ? "new" : "old");
    EXPECT_TRUE(has_cells(loaded, is_new ? Rows{{0, 7}, {7, 0}} : old_cells));
}

/// Loads "net" in a child process that ends, as a killed program would, at the given change that finishing an
/// interrupted save makes. False if the load made fewer changes.
bool load_killed_at_change(int change) {
    return killed_at_step(
        8, [] { complete_interrupted_pair("net.##h"); }, change);
}

// Steps of the commit in the order they come, and whether the new dataset stands after a kill there.
const std::vector<std::pair<int, bool>> steps{{1, false}, {6, false}, {2, true}, {3, true}, {4, true}, {5, true}};

TEST_F(InterruptedSave, LeavesOnePairAlsoWhenTheFolderIsCopiedBeforeTheNextLoad) {
    for (const bool former : {true, false}) {
        for (const auto& [step, is_new] : steps) {
            for (const bool copied : {false, true}) {
                SCOPED_TRACE(
                    fmt::format("step {}, {}, {}", step, former ? "replacing" : "new", copied ? "copied" : "in place"));
                for (const std::string& name : all_files()) fs::remove(name);
                if (former) write_dataset("net", old_cells, {.title = "old"});
                save_killed_at(step);
                if (copied) copy_away_and_back();
                // A new pair has no backup to take first, so its marker alone changes nothing.
                expect_pair(is_new || (step == 6 && !former), former);
                // A second look finds nothing more to do.
                expect_pair(is_new || (step == 6 && !former), former);
            }
        }
    }
}

TEST_F(InterruptedSave, IsCompletedByALoadInAnotherFolderUnderTheCurrentFoldersName) {
    // Loads look at markers through the current folder's handle, which they keep for the next load there; a folder
    // put in its place under its name, or one entered by the system's own call, is another folder.
    ASSERT_TRUE(create_folders("week") && create_folders("month"));
    for (const char* other : {"month", "week"}) {
        SCOPED_TRACE(other);
        fs::current_path("week");
        write_dataset("net", old_cells, {.title = "old"});
        EXPECT_EQ(read_dataset("net").title, "old");
        fs::current_path("..");
        if (other == std::string("week")) {
            fs::rename("week", "former");
            ASSERT_TRUE(create_folders("week"));
        }
        fs::current_path(other);
        write_dataset("net", old_cells, {.title = "old"});
        save_killed_at(3);
        expect_pair(true, true);
        fs::current_path("..");
    }
}

TEST_F(InterruptedSave, LeavesOnePairWhenItsCompletionIsCutShortToo) {
    for (const auto& [step, is_new] : steps) {
        for (const Copies copies : {Copies::none, Copies::anew, Copies::into_former_identities}) {
            for (int change = 1;; ++change) {
                SCOPED_TRACE(fmt::format("step {}, change {}, {}", step, change, copying_in_words(copies)));
                for (const std::string& name : all_files()) fs::remove(name);
                write_dataset("net", old_cells, {.title = "old"});
                save_killed_at(step);
                const Identities former = identities_of_files();
                if (copies != Copies::none) copy_away_and_back();
                const bool cut = load_killed_at_change(change);
                if (copies == Copies::anew) copy_away_and_back();
                if (copies == Copies::into_former_identities) copy_away_and_back_into(former);
                expect_pair(is_new, true);
                if (!cut) break;
            }
        }
    }
}

TEST_F(InterruptedSave, IsCompletedInACopyOfItsFolderElsewhereWithoutTouchingTheOriginal) {
    write_dataset("net", old_cells, {.title = "old"});
    save_killed_at(4);
    const std::vector<std::string> original = all_files();
    copy_files(".", "../elsewhere");
    fs::current_path("../elsewhere");
    expect_pair(true, true);
    EXPECT_THAT(all_files(), UnorderedElementsAre("net.##h", "net.##d"));
    fs::current_path("../data");
    EXPECT_THAT(all_files(), testing::UnorderedElementsAreArray(original));
    expect_pair(true, true);
}

TEST_F(InterruptedSave, OfANewPairIsFinishedByTheNextWriteInItsFolder) {
    save_killed_at(3);  // the header is in place, the data not yet
    write_dataset("other", {{1}});
    EXPECT_TRUE(has_cells(read_dataset("net"), {{0, 7}, {7, 0}}));

    // The files of a process that still runs stay, however old.
    write_bytes(fmt::format(".kovalt-{}-999.tmp", getpid()), "staged");
    fs::last_write_time(fmt::format(".kovalt-{}-999.tmp", getpid()),
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
    write_dataset("other", {{2}});
    EXPECT_EQ(read_bytes(fmt::format(".kovalt-{}-999.tmp", getpid())), "staged");
}

int staged_signal = -1, release_signal = -1;

TEST_F(InterruptedSave, LeavesStagingFilesThatStayWhileTheirProcessRunsAndGoOnceItHasEnded) {
    write_dataset("net", old_cells, {.title = "old"});
    std::array<int, 2> staged{}, release{};
    ASSERT_EQ(pipe(staged.data()), 0);
    ASSERT_EQ(pipe(release.data()), 0);
    staged_signal = staged[1];
    release_signal = release[0];
    const pid_t child = fork();
    if (child == 0) {
        close(staged[0]);
        close(release[1]);
        // Waits, with both files staged under their names, until it is killed or the test ends.
        commit_pair_seam = [](int step) {
            if (step != 1) return;
            char byte = 0;
            if (write(staged_signal, &byte, 1) == 1) {
                [[maybe_unused]] const ssize_t ended = read(release_signal, &byte, 1);
            }
            _exit(1);
        };
        write_dataset("net", {{0, 7}, {7, 0}}, {.title = "new"});
        _exit(1);
    }
    char byte = 0;
    ASSERT_EQ(read(staged[0], &byte, 1), 1);
    const std::vector<std::string> staged_files = hidden_files();
    EXPECT_EQ(staged_files.size(), 2);
    make_older_by_days(staged_files, 2);
    write_dataset("other", {{1}});
    EXPECT_THAT(hidden_files(), UnorderedElementsAreArray(staged_files));

    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    make_older_by_days(staged_files, 0);
    write_dataset("other", {{2}});
    EXPECT_THAT(all_files(), UnorderedElementsAre("net.##h", "net.##d", "other.##h", "other.##d"));
    EXPECT_EQ(read_dataset("net").title, "old");
    for (const int end : {staged[0], staged[1], release[0], release[1]}) close(end);
}

TEST_F(InterruptedSave, LeavesStagingFilesOfProcessesElsewhereForADay) {
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    // A number of a process that has ended here may be that of one that runs on a machine sharing the folder, or
    // of one whose name tells no machine.
    const std::vector<std::string> elsewhere{fmt::format(".kovalt-{}-00000000deadbeef-7.tmp", ended),
                                             fmt::format(".kovalt-{}-7.tmp", ended)};
    for (const int days : {0, 2}) {
        SCOPED_TRACE(fmt::format("{} days old", days));
        for (const std::string& name : elsewhere) write_bytes(name, "staged");
        make_older_by_days(elsewhere, days);
        write_dataset("net", {{1}});
        EXPECT_EQ(hidden_files().size(), days == 0 ? elsewhere.size() : 0);
    }
}

TEST_F(InterruptedSave, LeavesTheFilesThatAMarkerStillUnsettledNames) {
    write_dataset("net", old_cells, {.title = "old"});
    save_killed_at(3);  // the header is in place, the data staged, the former header kept aside
    // Something in the way of the data keeps the commit from being finished.
    fs::rename("net.##d", "kept");
    fs::create_directories("net.##d/inside");
    const std::vector<std::string> named = hidden_files();
    ASSERT_EQ(named.size(), 3);  // the marker, the staged data and the former header
    const std::string& staging = *std::ranges::find_if(named, [](const std::string& n) { return n.ends_with(".tmp"); });
    const std::string unnamed = staging.substr(0, staging.rfind('-')) + "-999.tmp";
    write_bytes(unnamed, "staged");

    write_dataset("other", {{1}});
    EXPECT_THAT(hidden_files(), UnorderedElementsAreArray(named));

    fs::remove_all("net.##d");
    fs::rename("kept", "net.##d");
    write_dataset("other", {{2}});
    EXPECT_THAT(all_files(), UnorderedElementsAre("net.##h", "net.##d", "other.##h", "other.##d"));
    EXPECT_TRUE(has_cells(read_dataset("net"), {{0, 7}, {7, 0}}));
}

TEST_F(InterruptedSave, KilledAsItsMarkerIsRemovedLeavesNothingOnceItsPairIsWhole) {
    // A marker is moved aside to a staging name of its process before it is removed, and a kill can come between.
    for (const auto& [step, whole] : {std::pair(4, true), {3, false}}) {
        SCOPED_TRACE(whole ? "both files in place" : "the data still staged");
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        write_dataset("net", old_cells, {.title = "old"});
        save_killed_at(step);
        std::string marker, kept;
        for (const std::string& name : hidden_files()) {
            if (name.starts_with(".kovalt-pair-")) marker = name;
            if (name.ends_with(".kept.tmp")) kept = name;
        }
        ASSERT_FALSE(marker.empty());
        ASSERT_FALSE(kept.empty());
        fs::rename(marker, kept.substr(0, kept.rfind('-')) + "-00000000000000aa.tmp");
        const std::vector<std::string> left = hidden_files();

        write_dataset("other", {{1}});
        if (whole) {
            EXPECT_THAT(all_files(), UnorderedElementsAre("net.##h", "net.##d", "other.##h", "other.##d"));
            EXPECT_TRUE(has_cells(read_dataset("net"), {{0, 7}, {7, 0}}));
        } else {
            EXPECT_THAT(hidden_files(), UnorderedElementsAreArray(left));
        }
    }
}

/// What a load of "net" gives, in words.
std::string net_in_words() {
    return loaded_in_words("net", {{"new cells", {{0, 7}, {7, 0}}}, {"old cells", old_cells}});
}

TEST_F(InterruptedSave, IsReadAsItsCompletionWouldLeaveItByAUserWhoMayNotWriteTheFolder) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0755));
    for (const bool former : {true, false}) {
        for (const auto& [step, is_new] : steps) {
            SCOPED_TRACE(fmt::format("step {}, {}", step, former ? "replacing" : "new"));
            for (const std::string& name : all_files()) fs::remove(name);
            if (former) write_dataset("net", old_cells, {.title = "old"});
            save_killed_at(step);
            const std::vector<std::string> left = all_files();
            const bool new_stands = is_new || (step == 6 && !former);
            EXPECT_EQ(as_another_user(net_in_words), new_stands ? "new, new cells"
                                                     : former   ? "old, old cells"
                                                                : "none");
            EXPECT_THAT(all_files(), UnorderedElementsAreArray(left));
            expect_pair(new_stands, former);  // as the one who may finish it finds it
        }
    }

    // Where finishing it would remove the dataset, as it would a new one whose staged data has gone, it is refused.
    for (const std::string& name : all_files()) fs::remove(name);
    save_killed_at(3);
    for (const std::string& name : hidden_files()) {
        if (!name.starts_with(".kovalt-pair-") && name.ends_with(".tmp")) fs::remove(name);
    }
    EXPECT_THAT(as_another_user(net_in_words), HasSubstr("net.##h: it was left half saved."));
}

}  // namespace
}  // namespace kovalt::test
