#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/file.h"
#include "storage/dataset_copy.h"
#include "storage/staged_dataset.h"
#include "support/datasets.h"
#include "support/held_save.h"

namespace kovalt::test {
namespace {

using SaveDuringSave = Sandbox;

/// What the other program saves over "net": fewer cells than "net" held, so that a header of one save over the cells
/// of the other shows.
const Rows their_cells{{0, 7}, {7, 0}};
void they_save_net() { write_dataset("net", their_cells, {.rows = {"x", "y"}, .title = "theirs"}); }

const Rows former_cells{{0, 1, 1}, {1, 0, 0}, {1, 0, 0}};
const Rows my_cells{{0, 5, 5}, {5, 0, 5}, {5, 5, 0}};
const Rows source_cells{{0, 2}, {2, 0}};

/// A header of its own for two by two cells.
DatasetHeader retitled() {
    DatasetHeader header;
    header.rows.size = header.columns.size = 2;
    header.title = "mine";
    return header;
}

/// What stands beside the datasets: nothing, once every save has ended.
std::vector<std::string> hidden_files() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (const std::string name = entry.path().filename(); name.starts_with(".")) names.push_back(name);
    }
    return names;
}

/// Each way to save over "net", and the dataset that it leaves when it follows the other program's save.
struct Save {
    const char* name;
    std::function<void()> run;
    const char* title;
    Rows cells;
};

const std::vector<Save> saves{
    {"save whole", [] { write_dataset("net", my_cells, {.title = "mine"}); }, "mine", my_cells},
    {"replace the header", [] { replace_header("net", retitled()); }, "mine", their_cells},
    {"copy under another header",
     [] { copy_cells_under_header(places_to_read("source").value(), places_to_write("net"), retitled()); }, "mine",
     source_cells},
    {"copy", [] { copy_dataset_files(files_to_read("source").value(), places_to_write("net")); }, "source",
     source_cells},
};

TEST_F(SaveDuringSave, WaitsForTheCommitOfAnotherProgramAndThenFollowsItWhole) {
    // Steps at which the other program's marker is in place: before it keeps the former header aside, before the
    // first rename, between the two, and after both.
    for (const Save& mine : saves) {
        for (const int step : {6, 2, 3, 4}) {
            SCOPED_TRACE(fmt::format("{}, the other held at step {}", mine.name, step));
            write_dataset("net", former_cells, {.title = "old"});
            write_dataset("source", source_cells, {.title = "source"});
            HeldSave save({step}, they_save_net);
            ASSERT_TRUE(save.await_hold());
            {
                const ReleasedAtFirstLook release(save);
                mine.run();
                EXPECT_GT(release.looks(), 0);
            }
            save.release();  // in case it was never released
            EXPECT_TRUE(save.finished());
            const tsmat saved = read_dataset("net");
            EXPECT_EQ(saved.title, mine.title);
            EXPECT_TRUE(has_cells(saved, mine.cells));
            EXPECT_TRUE(hidden_files().empty());
        }
    }
}

TEST_F(SaveDuringSave, OfAnotherProgramWaitsForAHeaderSaveFromItsReadToItsCommit) {
    // The header save has read the former header and not yet its cells, which are as many as the header announces or
    // more. It commits only the header, or its program is killed there.
    for (const Rows& former : {former_cells, their_cells}) {
        for (const bool killed : {false, true}) {
            SCOPED_TRACE(fmt::format("{} cells before, {}", former.size() * former.size(), killed ? "killed" : "held"));
            write_dataset("net", former, {.title = "old"});
            HeldSave header_save({}, [] { replace_header("net", retitled()); }, {1});
            ASSERT_TRUE(header_save.await_hold());
            if (killed) header_save.kill();
            {
                const ReleasedAtFirstLook release(header_save);
                they_save_net();
                EXPECT_EQ(release.looks() > 0, !killed);
            }
            if (!killed) {
                // Released twice in case the save did not wait: a read that began again holds again.
                header_save.release();
                header_save.release();
                EXPECT_TRUE(header_save.finished());
            }
            const tsmat saved = read_dataset("net");
            EXPECT_EQ(saved.title, "theirs");
            EXPECT_TRUE(has_cells(saved, their_cells));
            EXPECT_TRUE(hidden_files().empty());
        }
    }
}

}  // namespace
}  // namespace kovalt::test
