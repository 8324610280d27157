#include <filesystem>
#include <functional>
#include <optional>

#include <fmt/format.h>
#include <sys/stat.h>

#include "platform/file.h"
#include "storage/dataset_copy.h"
#include "storage/staged_dataset.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

using LoadDuringSave = Sandbox;

/// What another program saves over "net".
const Rows saved_over_cells{{0, 7}, {7, 0}};
void save_over_net() { write_dataset("net", saved_over_cells, {.rows = {"x", "y"}, .title = "new"}); }

/// What "net" held before: more cells, so that the new header over these reads some of them, or as many.
const std::vector<std::pair<const char*, Rows>> former_nets{{"more cells", {{0, 1, 1}, {1, 0, 0}, {1, 0, 0}}},
                                                            {"as many cells", {{3, 4}, {5, 6}}}};
/// The same and no dataset at all, whose header is missing until the first rename.
const std::vector<std::pair<const char*, Rows>> former_nets_or_none{former_nets[0], former_nets[1], {"nothing", {}}};

/// A header of its own for the two by two cells.
DatasetHeader retitled() {
    DatasetHeader header;
    header.rows.size = header.columns.size = 2;
    header.title = "mine";
    return header;
}

/// Each way to read a header and its data together, and the title that what it gives has.
struct PairReader {
    const char* name;
    std::function<tsmat()> read;
    const char* title;
};

const std::vector<PairReader> pair_readers{
    {"load", [] { return read_dataset("net"); }, "new"},
    {"copy",
     [] {
         copy_dataset_files(files_to_read("net").value(), places_to_write("copy"));
         return read_dataset("copy");
     },
     "new"},
    {"copy under another header",
     [] {
         copy_cells_under_header(places_to_read("net").value(), places_to_write("copy"), retitled());
         return read_dataset("copy");
     },
     "mine"},
    {"replace the header",
     [] {
         replace_header("net", retitled());
         return read_dataset("net");
     },
     "mine"},
};

/// A seam is a plain function, so what it works on is in these.
HeldSave* other_program = nullptr;
int looks_at_commit = 0, first_opens = 0;
bool other_save_ends = false, other_save_went_on = false;

TEST_F(LoadDuringSave, WaitsForASaveThatAnotherProgramHoldsAndThenReadsItsPairWhole) {
    // Steps at which the other program's marker is in place: before it keeps the former header aside, before the
    // first rename, between the two, and after both.
    for (const PairReader& reader : pair_readers) {
        for (const auto& [former, cells] : former_nets_or_none) {
            for (const int step : {6, 2, 3, 4}) {
                SCOPED_TRACE(fmt::format("{}, {} before, held at step {}", reader.name, former, step));
                for (const char* name : {"net.##h", "net.##d"}) std::filesystem::remove(name);
                if (!cells.empty()) write_dataset("net", cells, {.title = "old"});
                HeldSave save({step}, save_over_net);
                ASSERT_TRUE(save.await_hold());
                other_program = &save;
                looks_at_commit = 0;
                const ReadingSeam seam([](int reading_step) {
                    if (reading_step == 2 && looks_at_commit++ == 0) other_program->release();
                });
                const tsmat read = reader.read();
                EXPECT_GT(looks_at_commit, 0);
                EXPECT_EQ(read.title, reader.title);
                EXPECT_TRUE(has_cells(read, saved_over_cells));
                save.release();  // in case it was never released
                EXPECT_TRUE(save.finished());
            }
        }
    }
}

TEST_F(LoadDuringSave, NeverPairsTheHeaderOfOneSaveWithTheDataOfAnother) {
    // The load has the former header open when the other program begins its commit, and opens the data when that
    // commit has ended, or while it is held between its renames.
    for (const bool ends : {true, false}) {
        for (const auto& [former, cells] : former_nets) {
            SCOPED_TRACE(fmt::format("{}, {} before", ends ? "ended" : "between the renames", former));
            write_dataset("net", cells, {.title = "old"});
            HeldSave save(ends ? std::initializer_list<int>{1} : std::initializer_list<int>{1, 3}, save_over_net);
            ASSERT_TRUE(save.await_hold());  // both files staged, the commit not begun
            other_program = &save;
            other_save_ends = ends;
            other_save_went_on = false;
            first_opens = looks_at_commit = 0;
            const ReadingSeam seam([](int reading_step) {
                if (reading_step == 1 && first_opens++ == 0) {
                    other_program->release();
                    other_save_went_on = other_save_ends ? other_program->finished() : other_program->await_hold();
                } else if (reading_step == 2 && looks_at_commit++ == 0) {
                    other_program->release();
                }
            });
            const tsmat read = read_dataset("net");
            EXPECT_TRUE(other_save_went_on);
            EXPECT_EQ(first_opens, 2);
            EXPECT_EQ(read.title, "new");
            EXPECT_TRUE(has_cells(read, saved_over_cells));
            if (!ends) {
                save.release();
                EXPECT_TRUE(save.finished());
            }
        }
    }
}

TEST_F(LoadDuringSave, FindsTheSaveAlsoThroughALinkToTheDatasetOrToItsFolder) {
    std::filesystem::create_directory_symlink(".", "linked");
    std::filesystem::create_symlink("net.##h", "alias.##h");
    std::filesystem::create_symlink("net.##d", "alias.##d");
    for (const char* name : {"net", "./net", "linked/net", "linked/../data/net", "alias"}) {
        SCOPED_TRACE(name);
        write_dataset("net", former_nets[0].second, {.title = "old"});
        HeldSave save({3}, save_over_net);
        ASSERT_TRUE(save.await_hold());  // between the renames
        other_program = &save;
        looks_at_commit = 0;
        {
            const ReadingSeam seam([](int reading_step) {
                if (reading_step == 2 && looks_at_commit++ == 0) other_program->release();
            });
            const tsmat read = read_dataset(name);
            EXPECT_GT(looks_at_commit, 0);
            EXPECT_EQ(read.title, "new");
            EXPECT_TRUE(has_cells(read, saved_over_cells));
        }
        save.release();  // in case it was never released
        EXPECT_TRUE(save.finished());
        // A header save holds the pair and reads it through its hold, under whatever name.
        replace_header(name, retitled());
        EXPECT_EQ(read_dataset("net").title, "mine");
    }
}

/// The mode of the marker that a held save has in place.
unsigned marker_mode() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename().string().starts_with(".kovalt-pair-")) {
            struct stat status {};
            return stat(entry.path().c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
        }
    }
    return 0;
}

mode_t saving_umask = 022;

TEST_F(LoadDuringSave, FindsAMarkerThatAnyoneMayOpenAndOnlyItsOwnerMayWrite) {
    struct Case {
        const char* name;
        std::optional<unsigned> former_mode;
        mode_t umask;
    };
    const Case cases[] = {{"a dataset all may write, saved with a private umask", 0666, 077},
                          {"a dataset all may write, saved with no umask", 0666, 0},
                          {"a dataset its owner may write", 0644, 077},
                          {"a private dataset", 0600, 022},
                          {"a new dataset", std::nullopt, 022},
                          {"a new dataset, saved with no umask", std::nullopt, 0},
                          {"a new private dataset", std::nullopt, 077}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"net.##h", "net.##d"}) std::filesystem::remove(name);
        if (c.former_mode) {
            write_dataset("net", former_nets[0].second, {.title = "old"});
            for (const char* name : {"net.##h", "net.##d"})
                std::filesystem::permissions(name, std::filesystem::perms(*c.former_mode));
        }
        saving_umask = c.umask;
        HeldSave save({2}, [] {
            umask(saving_umask);
            save_over_net();
        });
        ASSERT_TRUE(save.await_hold());
        EXPECT_EQ(marker_mode(), 0644U);
        save.release();
        EXPECT_TRUE(save.finished());
    }
}

/// What a load of "net" gives, in words, and whether it waited for a save.
std::string net_loaded_in_words() {
    looks_at_commit = 0;
    const ReadingSeam seam([](int reading_step) {
        if (reading_step == 2 && looks_at_commit++ == 0) other_program->release();
    });
    const tsmat read = read_dataset("net");
    return fmt::format("{}, {}, {}", looks_at_commit > 0 ? "waited" : "did not wait", read.title,
                       has_cells(read, saved_over_cells) ? "its cells" : "other cells");
}

TEST_F(LoadDuringSave, OfAnotherUserWaitsForTheSaveAlsoWhenItsMarkerIsNotForThatUser) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    // A folder that both users may write, and a dataset that both may read.
    std::filesystem::permissions("..", std::filesystem::perms(0755));
    std::filesystem::permissions(".", std::filesystem::perms(0777));
    struct Case {
        const char* name;
        mode_t umask;
        bool marker_closed;
    };
    const Case cases[] = {{"saved with the usual umask", 022, false},
                          {"saved with a private umask", 077, false},
                          {"a marker that the other user may not open", 022, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_dataset("net", former_nets[0].second, {.title = "old"});
        for (const char* name : {"net.##h", "net.##d"})
            std::filesystem::permissions(name, std::filesystem::perms(0666));
        saving_umask = c.umask;
        HeldSave save({3}, [] {
            umask(saving_umask);
            save_over_net();
        });
        ASSERT_TRUE(save.await_hold());  // between the renames: the new header over the former data
        if (c.marker_closed) {
            for (const auto& entry : std::filesystem::directory_iterator(".")) {
                if (entry.path().filename().string().starts_with(".kovalt-pair-"))
                    std::filesystem::permissions(entry.path(), std::filesystem::perms(0600));
            }
        }
        other_program = &save;
        EXPECT_EQ(as_another_user(net_loaded_in_words), "waited, new, its cells");
        save.release();  // in case it was never released
        EXPECT_TRUE(save.finished());
    }
}

}  // namespace
}  // namespace kovalt::test
