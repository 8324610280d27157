// A drive that ignores letter case, as exFAT is mounted through FUSE: a name in other letters finds a dataset's files,
// and the program that serves the drive keeps each spelling as a file of its own, which may go on showing what an
// earlier save left. Loads, saves and renames spell each name as the folder lists it.

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/paths.h"
#include "storage/dataset_copy.h"
#include "storage/dataset_files.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;

using LetterCaseDrive = Sandbox;

const Rows cells_of_x{{0, 1, 1}, {1, 0, 0}, {1, 0, 0}};
const Rows cells_of_y{{0, 2, 0}, {3, 0, 0}, {0, 4, 0}};
const Rows y_transposed{{0, 3, 0}, {2, 0, 4}, {0, 0, 0}};

/// What a load of the dataset by that name reads: its title, its row labels and which of the cells above it holds.
std::string read_as(const std::string& name) {
    const std::string read = loaded_in_words(
        name, {{"x's cells", cells_of_x}, {"y's cells", cells_of_y}, {"y's cells transposed", y_transposed}});
    if (!files_to_read(name)) return read;
    return fmt::format("{}, {}", read, fmt::join(texts_of(read_dataset(name).rdvn), " "));
}

/// Every name in the current folder.
std::string names_here() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return fmt::format("{}", fmt::join(names, " "));
}

void write_x_and_y() {
    write_dataset("X", cells_of_x, {.rows = {"a", "b", "c"}, .title = "x"});
    write_dataset("Y", cells_of_y, {.rows = {"u", "v", "w"}, .title = "y"});
}

TEST_F(LetterCaseDrive, ALoadInOtherLettersReadsWhatTheLastSaveWrote) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const auto save_and_load = [] {
        write_x_and_y();
        std::string read = read_as("X");
        // A save under the name as typed, in other letters.
        write_dataset("x", y_transposed, {.rows = {"u", "v", "w"}, .title = "saved"});
        read += " | " + read_as("X") + " | " + read_as("x");
        return read + " | " + names_here();
    };
    const std::string expected =
        "x, x's cells, a b c | saved, y's cells transposed, u v w | saved, y's cells transposed, u v w | "
        "X.##d X.##h Y.##d Y.##h";
    // Mounted for all, where every file shows as the superuser's, and for a user who works there.
    EXPECT_EQ(on_drive_without_modes(std::nullopt, save_and_load), expected);
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    EXPECT_EQ(on_drive_without_modes(another_user(), [&] { return as_another_user(save_and_load); }), expected);
}

TEST_F(LetterCaseDrive, ALoadReadsAPairThatAnotherProgramMovedInUnderOtherLetters) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    // As one that spells the names otherwise does, an earlier version of this one among them.
    EXPECT_EQ(on_drive_without_modes(std::nullopt,
                                     [] {
                                         write_x_and_y();
                                         std::string read = read_as("X");
                                         fs::rename("Y.##h", "x.##h");
                                         fs::rename("Y.##d", "x.##d");
                                         return fmt::format("{} | {} | {}", read, read_as("X"), names_here());
                                     }),
              "x, x's cells, a b c | y, y's cells, u v w | x.##d x.##h");
}

TEST_F(LetterCaseDrive, ALoadInOtherLettersWaitsForASaveUnderWay) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    // Locks taken under one spelling hold nobody who uses another there, so a load that looked at the save's marker
    // under the folder's name as typed would take the save for one cut short.
    EXPECT_EQ(on_drive_without_modes(
                  std::nullopt,
                  [] {
                      fs::create_directory("sub");
                      write_dataset("sub/x", cells_of_x, {.rows = {"a", "b", "c"}, .title = "x"});
                      std::string seen;
                      for (const int step : {6, 2, 3, 4}) {
                          HeldSave save({step}, [step] {
                              write_dataset("sub/x", y_transposed,
                                            {.rows = {"u", "v", "w"}, .title = fmt::format("at {}", step)});
                          });
                          if (!save.await_hold()) return seen + " a save did not hold";
                          const ReleasedAtFirstLook release(save);
                          const std::string read = read_as("SUB/X");
                          seen += read + (release.looks() > 0 ? "; " : " at once; ");
                          if (!save.finished()) return seen + " a save did not end";
                      }
                      return seen + names_here() + " | " + fmt::format("{}", fmt::join(files_in("sub"), " "));
                  }),
              "at 6, y's cells transposed, u v w; at 2, y's cells transposed, u v w; "
              "at 3, y's cells transposed, u v w; at 4, y's cells transposed, u v w; sub | x.##d x.##h");
}

TEST_F(LetterCaseDrive, WorkRightAfterADeleteOrRenameInOtherLettersFindsTheNameFree) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    // For a moment the drive's cache of names still answers for a name removed or moved in other letters, as the
    // name as typed: what saves, copies and renames into it must go by what the folder holds.
    struct Case {
        const char* name;
        void (*first)();
        void (*then)();
        const char* read;
        const char* left;
    };
    const std::vector<Case> cases{
        {"a save after a Delete", [] { remove_dataset_files(files_to_write("X")); },
         [] {
             write_dataset("X", cells_of_y, {.rows = {"u", "v", "w"}, .title = "saved"});
         },
         "saved, y's cells, u v w", "X.##d X.##h Y.##d Y.##h"},
        {"a save after a Rename", [] { move_dataset_files(files_to_write("X"), files_to_create("Z", false)); },
         [] {
             write_dataset("X", cells_of_y, {.rows = {"u", "v", "w"}, .title = "saved"});
         },
         "saved, y's cells, u v w", "X.##d X.##h Y.##d Y.##h Z.##d Z.##h"},
        {"a copy after a Delete", [] { remove_dataset_files(files_to_write("X")); },
         [] { copy_dataset_files(*files_to_read("Y"), places_to_write("X")); }, "y, y's cells, u v w",
         "X.##d X.##h Y.##d Y.##h"},
        {"a rename after a Rename", [] { move_dataset_files(files_to_write("X"), files_to_create("Z", false)); },
         [] { move_dataset_files(files_to_write("Y"), files_to_create("X", false)); }, "y, y's cells, u v w",
         "X.##d X.##h Z.##d Z.##h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(on_drive_without_modes(std::nullopt,
                                         [&c] {
                                             write_dataset("x", cells_of_x, {.rows = {"a", "b", "c"}, .title = "x"});
                                             write_dataset("Y", cells_of_y, {.rows = {"u", "v", "w"}, .title = "y"});
                                             // Looked at as typed in both spellings, as the algebra and a form do.
                                             std::string read = read_as("x") + " | " + read_as("X");
                                             c.first();
                                             c.then();
                                             return read + " | " + read_as("x") + " | " + names_here();
                                         }),
                  fmt::format("x, x's cells, a b c | x, x's cells, a b c | {} | {}", c.read, c.left));
    }
}

TEST_F(LetterCaseDrive, ARenameInLetterCaseCutShortBetweenItsMovesIsFinishedByTheNextLoadOrSave) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    // Both spellings find each file there, so only the folder's listing tells which of the two moves was made.
    const std::vector<std::pair<const char*, void (*)()>> next{
        {"a load", [] { (void)read_dataset("x"); }},
        {"a save",
         [] {
             write_dataset("x", cells_of_y, {.rows = {"u", "v", "w"}, .title = "saved"});
         }},
    };
    for (const auto& [name, work] : next) {
        SCOPED_TRACE(name);
        EXPECT_EQ(on_drive_without_modes(
                      std::nullopt,
                      [work] {
                          write_x_and_y();
                          if (!killed_at_step(
                                  13, [] { move_dataset_files(files_to_write("X"), files_to_create("x", false)); }))
                              return std::string("not cut short");
                          const std::string cut =
                              std::regex_replace(names_here(), std::regex("\\.kovalt-pair-[0-9a-f]+"), "marker");
                          work();
                          return cut + " | " + names_here();
                      }),
                  "marker X.##d Y.##d Y.##h x.##h | Y.##d Y.##h x.##d x.##h");
    }
}

TEST_F(LetterCaseDrive, SavesAndRenamesInOtherLettersLeaveEveryPairSpeltOneWay) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    // A save that looked at the folder while another program's save or Rename in other letters was under way commits
    // under the spelling that the folder lists once it may commit; and a pair left spelt two ways is renamed as one.
    EXPECT_EQ(
        on_drive_without_modes(std::nullopt,
                               [] {
                                   std::string seen;
                                   // Two programs saving NET and net at once: this one looks while the other's header
                                   // alone is in place.
                                   HeldSave other({3}, [] {
                                       write_dataset("NET", cells_of_y, {.rows = {"u", "v", "w"}, .title = "other"});
                                   });
                                   if (!other.await_hold()) return std::string("no save held");
                                   {
                                       const ReleasedAtFirstLook release(other);
                                       write_dataset("net", cells_of_x, {.rows = {"a", "b", "c"}, .title = "this"});
                                   }
                                   if (!other.finished()) return std::string("a save did not end");
                                   seen += read_as("net") + "; " + names_here() + " | ";
                                   // A save that looked before a Rename in letter case alone.
                                   HeldSave looked({1}, [] {
                                       write_dataset("net", cells_of_y, {.rows = {"u", "v", "w"}, .title = "looked"});
                                   });
                                   if (!looked.await_hold()) return seen + "no save held";
                                   move_dataset_files(files_to_write("net"), files_to_create("Net", false));
                                   looked.release();
                                   if (!looked.finished()) return seen + "a save did not end";
                                   seen += read_as("net") + "; " + names_here() + " | ";
                                   // A pair spelt two ways, as an earlier version may leave it.
                                   fs::rename("Net.##d", "nET.##d");
                                   seen += names_here() + " | ";
                                   move_dataset_files(files_to_write("Net"), files_to_create("NET", false));
                                   return seen + read_as("net") + "; " + names_here();
                               }),
        "this, x's cells, a b c; NET.##d NET.##h | looked, y's cells, u v w; Net.##d Net.##h | Net.##h nET.##d | "
        "looked, y's cells, u v w; NET.##d NET.##h");
}

}  // namespace
}  // namespace kovalt::test
