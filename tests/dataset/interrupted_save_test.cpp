#include <chrono>
#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/paths.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

using InterruptedSave = Sandbox;

int stopping_step = 0;

/// Every name in the folder, hidden ones included.
std::vector<std::string> all_files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
    return names;
}

/// Saves over "net" in a child process that ends, as a killed program would, at one step of the commit.
void save_killed_at(int step) {
    const pid_t child = fork();
    if (child == 0) {
        stopping_step = step;
        commit_pair_seam = [](int reached) {
            if (reached == stopping_step) _exit(0);
        };
        write_dataset("net", {{0, 7}, {7, 0}}, {.rows = {"x", "y"}, .title = "new"});
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save never reached step " << step;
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

        // A commit that the load finished leaves nothing behind. Staging files that the killed save had named
        // before or after it have a day's grace, as they might be a process's of another machine, then a write
        // removes them.
        write_dataset("other", {{1}});
        std::vector<std::string> left;
        for (const std::string& name : all_files()) {
            if (name.starts_with(".")) left.push_back(name);
        }
        EXPECT_EQ(left.empty(), step >= 2 && step <= 4);
        const auto two_days_ago = fs::file_time_type::clock::now() - std::chrono::hours(48);
        for (const std::string& name : left) fs::last_write_time(name, two_days_ago);
        write_dataset("other", {{2}});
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
    const pid_t child = fork();
    if (child == 0) {
        stopping_step = change;
        commit_pair_seam = [](int reached) {
            if (reached == 8 && --stopping_step == 0) _exit(0);
        };
        try {
            complete_interrupted_pair("net.##h");
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

TEST_F(InterruptedSave, LeavesOnePairWhenItsCompletionIsCutShortToo) {
    for (const auto& [step, is_new] : steps) {
        for (const bool copied : {false, true}) {
            for (int change = 1;; ++change) {
                SCOPED_TRACE(fmt::format("step {}, change {}, {}", step, change, copied ? "copied" : "in place"));
                for (const std::string& name : all_files()) fs::remove(name);
                write_dataset("net", old_cells, {.title = "old"});
                save_killed_at(step);
                if (copied) copy_away_and_back();
                const bool cut = load_killed_at_change(change);
                if (copied) copy_away_and_back();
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

}  // namespace
}  // namespace kovalt::test
