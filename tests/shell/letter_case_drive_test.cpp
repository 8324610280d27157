// Commands on a drive that ignores letter case, as exFAT is mounted through FUSE, where the command language's upper
// case and a name typed in other letters find the same dataset: what a load reads is what the last save wrote, and
// a Rename may change the letters alone.

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "driver/command_test.h"
#include "shell/dataset_files.h"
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

/// Another run of the suite on the drive, just before this one's first look there, deletes or renames a dataset typed
/// in other letters; the drive's cache of names still answers for a moment for the name so typed, and for the name in
/// other letters where that run looked there too. Where it answers for one spelling, the first look took the drive
/// to tell spellings apart for the whole run; where for both, it took each look so.
struct EarlierRun {
    const char* step;
    bool looked_in_other_letters;
    const char* listed;
};

class LetterCaseAfterAnotherRun : public CommandTest, public testing::WithParamInterface<EarlierRun> {};

TEST_P(LetterCaseAfterAnotherRun, ASaveAtThisRunsFirstLookThereSavesTheNameAnew) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const EarlierRun& run = GetParam();
    const std::string seen = on_drive_without_modes_anew(std::nullopt, [this, &run] {
        // This program has looked at nothing on the drive yet: its first look there is the save's.
        const std::string earlier = in_child_process(
            [] { return true; },
            [&run] {
                write_dataset("x", {{0, 1}, {1, 0}});
                if (run.looked_in_other_letters && !(fs::exists("x.##H") && fs::exists("x.##D")))
                    return std::string("not found in other letters");
                if (std::string_view(run.step) == "delete")
                    return fmt::format("{} deleted", delete_datasets({"X"}).deleted);
                return rename_dataset("X", "z").unmoved.empty() ? std::string("renamed") : std::string("not renamed");
            });
        const Transcript t = play("algebra x = id(3)");
        std::string saved;
        try {
            saved = dataset_in_words("x");
        } catch (const std::exception& failed) {
            saved = failed.what();
        }
        return fmt::format("{} | {} | {} | {}", earlier, fmt::join(t.messages, "; "), saved, listed_here());
    });
    EXPECT_EQ(seen, fmt::format("{} |  | 'Identity matrix' [] 1 0 0; 0 1 0; 0 0 1 | {}",
                                std::string_view(run.step) == "delete" ? "1 deleted" : "renamed", run.listed));
}

INSTANTIATE_TEST_SUITE_P(Steps, LetterCaseAfterAnotherRun,
                         testing::Values(EarlierRun{"delete", false, "X.##d X.##h"},
                                         EarlierRun{"rename", true, "X.##d X.##h z.##d z.##h"}),
                         [](const testing::TestParamInfo<EarlierRun>& info) { return std::string(info.param.step); });

}  // namespace
}  // namespace kovalt::test
