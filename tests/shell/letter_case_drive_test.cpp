// Commands on a drive that ignores letter case, as exFAT is mounted through FUSE, where the command language's upper
// case and a name typed in other letters find the same dataset: what a load reads is what the last save wrote, and
// a Rename may change the letters alone.

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;

using LetterCaseCommands = CommandTest;

/// The dataset's title, row labels and cells, in words.
std::string dataset_in_words(const std::string& name) {
    const tsmat m = read_dataset(name);
    std::string cells;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) cells += fmt::format("{}{}", j > 1 ? " " : i > 1 ? "; " : "", m(i, j));
    }
    return fmt::format("'{}' [{}] {}", m.title, fmt::join(texts_of(m.rdvn), " "), cells);
}

std::string listed_here() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return fmt::format("{}", fmt::join(names, " "));
}

TEST_F(LetterCaseCommands, TheAlgebraReadsWhatATransposeIntoTheNameInOtherLettersSaved) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    // The forms draw and show windows, whose threads a child process of this one would lack.
    const std::string seen = on_drive_without_modes_anew(std::nullopt, [this] {
        write_dataset("X", {{0, 1, 1}, {1, 0, 0}, {1, 0, 0}}, {.rows = {"a", "b", "c"}, .title = "x"});
        write_dataset("Y", {{0, 2, 0}, {3, 0, 0}, {0, 4, 0}}, {.rows = {"u", "v", "w"}, .title = "y"});
        const Transcript t = play(R"(
            algebra a = x
            command Transpose1Click
            set InputFn = y
            set Output = x
            ok
            algebra chk = x)");
        return fmt::format("{} | {} | {} | {}", fmt::join(t.messages, "; "), dataset_in_words("A"),
                           dataset_in_words("CHK"), listed_here());
    });
    EXPECT_EQ(seen,
              " | 'x' [a b c] 0 1 1; 1 0 0; 1 0 0 | '' [u v w] 0 3 0; 2 0 4; 0 0 0 | "
              "A.##d A.##h CHK.##d CHK.##h X.##d X.##h Y.##d Y.##h");
}

TEST_F(LetterCaseCommands, ARenameChangesTheLettersAloneOnADriveThatIgnoresThem) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const std::string seen = on_drive_without_modes_anew(std::nullopt, [this] {
        write_dataset("X", {{0, 1}, {1, 0}}, {.rows = {"a", "b"}, .title = "x"});
        write_dataset("one.kov", {{5}}, {.title = "one"});
        // A pair spelt two ways, as two programs saving NET and net at once could leave it.
        write_dataset("NET", {{0, 2}, {2, 0}}, {.rows = {"u", "v"}, .title = "net"});
        fs::rename("NET.##d", "net.##d");
        const Transcript t = play(R"(
            command RenameKovaltFile1Click
            set OldFn = X
            set NewFn = x
            ok
            command RenameKovaltFile1Click
            set OldFn = one
            set NewFn = ONE
            ok
            command RenameKovaltFile1Click
            set OldFn = NET
            set NewFn = net
            ok)");
        return fmt::format("{} | {} | {} | {}", fmt::join(t.messages, "; "), dataset_in_words("x"),
                           dataset_in_words("net"), listed_here());
    });
    EXPECT_EQ(seen, " | 'x' [a b] 0 1; 1 0 | 'net' [u v] 0 2; 2 0 | ONE.kov net.##d net.##h x.##d x.##h");
}

TEST_F(LetterCaseCommands, ADeleteWhoseFolderCannotBeSyncedSaysThatTheDatasetIsGoneThoughThatMayNotLast) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const std::string seen = on_drive_without_modes_anew(std::nullopt, [this] {
        write_dataset("x", {{0, 1}, {1, 0}});
        write_dataset("kept", {{0, 1}, {1, 0}});
        // From the Delete's first marker on, as on a drive that has run out of room.
        fail_from_step(14, {.folder_syncs = true});
        const Transcript t = play(R"(
            command DeleteKovaltFile1Click
            set Memo1 = x
            click Delete
            get Label1
            get Memo1
            click Exit)");
        return fmt::format("{} | {} | {}", fmt::join(t.messages, "; "), fmt::join(t.values, "; "), listed_here());
    });
    EXPECT_EQ(seen,
              "x.##h was deleted, though the removal may not last through a power cut: the disk did not confirm it. | "
              "1 files deleted.;  | kept.##d kept.##h");
}

TEST_F(LetterCaseCommands, ASaveRightAfterADeleteOrRenameTypedInOtherLettersSavesTheNameAnew) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const std::string seen = on_drive_without_modes_anew(std::nullopt, [this] {
        write_dataset("x", {{0, 1}, {1, 0}});
        write_dataset("y", {{0, 1}, {1, 0}});
        // Looked at in both spellings, as loads of either do: the drive's cache of names keeps both for a moment.
        for (const char* name : {"x.##h", "X.##h", "x.##d", "X.##d", "y.##h", "Y.##h", "y.##d", "Y.##d"})
            EXPECT_TRUE(fs::exists(name));
        const Transcript t = play(R"(
            command DeleteKovaltFile1Click
            set Memo1 = X
            click Delete
            click Exit
            algebra x = id(2)
            command RenameKovaltFile1Click
            set OldFn = Y
            set NewFn = z
            ok
            algebra y = id(3))");
        return fmt::format("{} | {} | {} | {}", fmt::join(t.messages, "; "), dataset_in_words("x"),
                           dataset_in_words("y"), listed_here());
    });
    EXPECT_EQ(seen,
              " | 'Identity matrix' [] 1 0; 0 1 | 'Identity matrix' [] 1 0 0; 0 1 0; 0 0 1 | "
              "X.##d X.##h Y.##d Y.##h z.##d z.##h");
}

}  // namespace
}  // namespace kovalt::test
