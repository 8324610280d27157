#include <chrono>
#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file.h"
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
