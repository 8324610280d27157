/*
 * Checks the settings store by running whole starts and saves in a sandbox, then looking at the
 * global `settings`, the window place and the bytes of the ini file. The fixture's start() stands
 * for a new run: it resets the global, replaces the store and loads. Programs simulated in one
 * process would share that global, so started() and quit() move the options out to a Program of
 * their own and back in before its save. Where locking or a killed program matters, the save runs
 * in a child process that is held at a step of update_lock_seam or killed after a delay.
 */
#include "shell/settings_store.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>
#include <sys/file.h>

#include "base/registry.h"
#include "base/settings.h"
#include "base/startup.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/update_lock.h"
#include "platform/user.h"
#include "support/held_save.h"
#include "support/other_user.h"
#include "support/others_locks.h"
#include "support/sandbox.h"
#include "ui/main_memo.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The place handed to load() as the default. Its four numbers differ from each other, so a mix-up
// of two fields would show.
constexpr WindowGeometry designed{.Left = 10, .Top = 20, .Width = 730, .Height = 460};

class StoredSettings : public Sandbox {
protected:
    // The built-in paths are set before any test body runs, because some tests use the settings'
    // paths without calling start() first.
    StoredSettings() {
        set_builtin_paths();
        ui::connect_main_memo([this](std::string_view line) { memo.emplace_back(line); });
    }
    // The connected function captures `this`, so it has to be replaced before the fixture and its
    // `memo` are gone.
    ~StoredSettings() override { ui::connect_main_memo({}); }

    // The global and the store are both made new, so whatever a test finds afterwards came from
    // outside them, from the disk for instance. `memo` is not cleared: its lines add up over
    // several starts in one test.
    WindowGeometry start() {
        settings = {};
        set_builtin_paths();
        store = {};
        return store.load(designed, {1920, 1080});
    }

    SettingsStore store;
    std::vector<std::string> memo;
};

TEST_F(StoredSettings, WhatOneRunChangesTheNextOneFinds) {
    EXPECT_EQ(start(), designed);
    EXPECT_EQ(read_bytes(IniFileName()), "");
    EXPECT_THAT(memo, testing::IsEmpty());
    // Reports open in the suite's own viewer until the user names an editor.
    EXPECT_EQ(settings.TextEditor, "");

    settings.Decimals = 5;
    settings.ColumnWidth = -7;
    settings.PageWidth = 80;
    settings.FileVersion = 5000;
    settings.FileVersionMethod = 1;
    settings.UnicodeLabels = settings.Dendrograms = false;
    settings.OutputDir = "/résultats";
    // This one has to be a real folder. A scratch path that does not exist is replaced at the next
    // start, and the comparison below would fail.
    settings.ScratchPath = folder.path();
    settings.HelpFile = "h";
    settings.Pictora = "p";
    settings.Mage = "m";
    settings.Pajek = "j";
    settings.TextEditor = "t";
    const auto stored = [](const Settings& s) {
        return std::tuple(s.Decimals, s.ColumnWidth, s.PageWidth, s.FileVersion, s.FileVersionMethod, s.UnicodeLabels,
                          s.Dendrograms, s.OutputDir, s.ScratchPath, s.HelpFile, s.Pictora, s.Mage, s.Pajek,
                          s.TextEditor);
    };
    // The tuple holds copies, not references, so it keeps the chosen values when start() resets
    // the global.
    const auto chosen = stored(settings);
    store.SaveIniSettings({1, 2, 300, 400});

    EXPECT_EQ(start(), (WindowGeometry{1, 2, 300, 400}));
    EXPECT_EQ(stored(settings), chosen);
    // The first start left the memo empty, so both lines come from the second, which finds no
    // files at "h" and "p". The other names that lead nowhere, such as "m" and "j", bring no line.
    EXPECT_THAT(memo,
                ElementsAre(StartsWith("Help file kovalt.chm not found."), StartsWith("Pictora program not found.")));
}

// Compares the whole file, so a key that is added, dropped or moved in a save fails here and the
// expected text has to change with it.
TEST_F(StoredSettings, ASaveWritesEachSectionsKeysInTheirFixedOrder) {
    start();
    settings.OutputDir = "o";
    settings.ScratchPath = "s";
    settings.HelpFile = "h";
    settings.Pictora = "p";
    settings.Mage = "m";
    settings.Pajek = "j";
    settings.TextEditor = "t";
    settings.DataFiles = "d";
    settings.FoldersFile = "f";
    settings.Decimals = 5;
    settings.ColumnWidth = -7;
    settings.PageWidth = 80;
    settings.FileVersion = 5000;
    settings.FileVersionMethod = 1;
    settings.UnicodeLabels = false;
    settings.Dendrograms = true;
    store.SaveIniSettings({1, 2, 300, 400});

    std::string text = read_bytes(IniFileName());
    // Line ends are reduced to a bare line feed, so the expected text needs no carriage returns.
    std::erase(text, '\r');
    EXPECT_EQ(
        text,
        "[Files]\nOutputDir=o\nScratchPath=s\nHelpFile=h\nPictora=p\nMage=m\nPajek=j\nTextEditor=t\nDataFiles=d\n"
        "FoldersFile=f\n\n[General]\nDecimals=5\nColumnWidth=-7\nPageWidth=80\nFileVersion=5000\n"
        "FileVersionMethod=1\nUnicodeLabels=0\nDendrograms=1\n\n[MainForm]\nHeight=400\nWidth=300\nLeft=1\nTop=2\n\n");
}

TEST_F(StoredSettings, AHandEditedFileIsMadeUsableAndKeepsWhatIsNotOurs) {
    // One defect for each rule: a section and a key in lower case, a word for a number, a version
    // that is not accepted, a line of stray bytes, a missing folder and a window off the screen.
    write_bytes(IniFileName(),
                "[Mine]\nkeep=this\n[general]\ndecimals=two\nFileVersion=6001\nPageWidth=9\n\xFF\x01\n"
                "[Files]\nScratchPath=/no/such/folder\nDataFiles=/ignored\n"
                "[MainForm]\nLeft=1500\nWidth=800\nTop=2147483647\n");
    // Across, 1500 + 800 = 2300 passes 1920, so the window takes the full width from 0. Down, Top
    // is the largest 32-bit signed integer: adding a height to it in that type would overflow, and
    // the sum must not come out as one that fits.
    EXPECT_EQ(start(), (WindowGeometry{0, 0, 1920, 1080}));
    EXPECT_EQ(settings.Decimals, -3);
    // 5000 is kept in the test of two runs, but 6001 is not a choice and gives way to 6404.
    EXPECT_EQ(settings.FileVersion, 6404);
    EXPECT_EQ(settings.PageWidth, 9);
    EXPECT_EQ(settings.ScratchPath, AppDataDir());
    // DataFiles is written by a save, yet the value in the file is not taken up at a start.
    EXPECT_THAT(settings.DataFiles, testing::EndsWith("/kovalt data"));
    EXPECT_EQ(settings.TextEditor, "");

    store.SaveIniSettings(designed);
    EXPECT_THAT(read_bytes(IniFileName()), HasSubstr("keep=this"));
}

// Each direction is settled by itself. In the second case 1200 + 900 + 4 = 2104 passes 1366, so
// Left becomes 0 and Width 1366 - 4 = 1362, while Top and Height stay. A place before the area's
// edge is moved to the edge and keeps its size if that fits, as -40 with a width of 300 does.
TEST(MainWindowPlace, AWindowThatDoesNotFitTakesTheUsableAreaWithItsFrame) {
    // A laptop's screen with a panel 30 high at its top, and a frame 2 wide at each side, 24 above and 4 below.
    constexpr ScreenSize laptop{
        .width = 1366, .height = 738, .left = 0, .top = 30, .frame_width = 4, .frame_height = 28};
    const struct {
        WindowGeometry stored, shown;
    } cases[] = {
        // Saved on a larger screen: as wide and as tall as the area leaves room for, below the panel.
        {{0, 0, 730, 1040}, {0, 30, 730, 710}},
        {{1200, 100, 900, 400}, {0, 100, 1362, 400}},
        // The frame alone is what would stick out: 30 + 710 + 28 = 768 fits, one more does not.
        {{5, 30, 700, 710}, {5, 30, 700, 710}},
        {{5, 31, 700, 710}, {5, 30, 700, 710}},
        {{-40, -40, 300, 200}, {0, 30, 300, 200}},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(fit_on_screen(stored, laptop), shown) << stored.Left << " " << stored.Top;
    }
}

TEST_F(StoredSettings, ASettingsFolderThatRefusesFilesLeavesTheScratchFilesToTheTemporaryFolder) {
    const std::string temporary = folder.path() + "/temporary";
    ASSERT_TRUE(create_folders(temporary));
    const char* const system_temporary = std::getenv("TMPDIR");
    // Copied before setenv(), which may invalidate the pointer that getenv() gave. The optional
    // keeps an unset variable apart from an empty one, so the right state is put back.
    const std::optional<std::string> restored =
        system_temporary != nullptr ? std::optional<std::string>(system_temporary) : std::nullopt;
    setenv("TMPDIR", temporary.c_str(), 1);
    std::filesystem::remove_all(AppDataDir());
    // Nobody, not even the superuser, can create files in /proc, so this refusal holds whoever
    // runs the tests. The real folder had to go first, since a link cannot be made at a name that
    // is taken.
    std::filesystem::create_directory_symlink("/proc", AppDataDir());

    EXPECT_THROW(start(), FileError);
    // EXPECT_THROW goes on after a failure and catches other exceptions too, so this line is
    // reached and later tests get their own TMPDIR back.
    restored ? setenv("TMPDIR", restored->c_str(), 1) : unsetenv("TMPDIR");
    // load() threw, and the scratch path must be usable all the same: it is chosen before the
    // exception leaves.
    EXPECT_EQ(settings.ScratchPath, suite_folder_in(temporary));
    EXPECT_TRUE(IsFolderWritable(settings.ScratchPath));
    EXPECT_THAT(memo, testing::IsEmpty());
}

TEST_F(StoredSettings, NoSettingsFolderIsMadeThroughAnotherUsersLinkInAConfigFolderThatOthersMayWrite) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    const fs::path config = AppDataFolder(), mine = another_users_link_at_the_vendor_folder(config);
    // The start makes nothing there, and its first save of the settings says why it goes nowhere.
    EXPECT_THAT([this] { start(); },
                testing::ThrowsMessage<RefusedWrite>(HasSubstr(
                    fmt::format("{}/Quarvex is a link that user number {} made in a folder that others may write",
                                config.string(), another_user()))));
    EXPECT_TRUE(fs::is_empty(mine));
    // The refusal is not a matter of the first attempt: a later save with the same store has to be
    // refused as well, and still make nothing behind the link.
    EXPECT_THROW(store.SaveIniSettings(designed), RefusedWrite);
    EXPECT_TRUE(fs::is_empty(mine));

    // This user's own link there is followed as ever.
    fs::remove(config / "Quarvex");
    fs::create_directory_symlink(mine, config / "Quarvex");
    start();
    EXPECT_TRUE(fs::is_directory(mine / "Kovalt"));
}

TEST_F(StoredSettings, TheRegistryOfAnEarlierVersionIsImportedOnce) {
    WriteRegistryInteger("Decimals", 6);
    WriteRegistryInteger("ColumnWidth", -4);
    WriteRegistryString("UnicodeLabels", "0");
    WriteRegistryString("Top", "50", main_form_registry_key);
    // Only Top was stored. The rest comes from fixed values, 0, 400 and 200, and not from
    // `designed`, which serves when nothing is stored at all.
    EXPECT_EQ(start(), (WindowGeometry{0, 50, 400, 200}));
    EXPECT_EQ(settings.ColumnWidth, 0);
    EXPECT_FALSE(settings.UnicodeLabels);
    EXPECT_EQ(settings.DataFiles, "none");

    // A changed registry value must go unnoticed. start() replaces the store, so what tells it
    // that the import is done has to outlast the store.
    WriteRegistryInteger("Decimals", 1);
    start();
    EXPECT_EQ(settings.Decimals, 6);
}

/// One running program of the suite, as far as its settings go: its store, and the options and window place it holds.
struct Program {
    SettingsStore store;
    Settings options;
    WindowGeometry window;
};

// Leaves the global holding this program's options too, but the next started() overwrites it,
// which is why they are copied out.
Program started() {
    settings = {};
    set_builtin_paths();
    Program program;
    program.window = program.store.load(designed, {1920, 1080});
    program.options = settings;
    return program;
}

// Puts the program's options back into the global, which the save reads, and saves through the
// store that loaded them. Another program's store would not do: a save has to tell what this
// program changed since its own load.
void quit(Program& program) {
    settings = program.options;
    program.store.SaveIniSettings(program.window);
}

TEST_F(StoredSettings, TwoProgramsKeepEachOthersChangesInEitherOrderOfExit) {
    constexpr WindowGeometry moved{.Left = 1, .Top = 2, .Width = 300, .Height = 400};
    for (const bool first_exits_first : {true, false}) {
        std::filesystem::remove(IniFileName());
        Program first = started();
        quit(first);
        // The first run has written a full file and ended, so this start and the next read the
        // same contents and differ only by the changes made below.
        first = started();
        Program second = started();
        first.options.Decimals = -2;
        first.options.ColumnWidth = 5;
        first.window = moved;
        second.options.PageWidth = 80;
        second.options.ColumnWidth = 7;
        second.options.Dendrograms = false;
        if (first_exits_first) {
            quit(first);
            quit(second);
        } else {
            quit(second);
            quit(first);
        }

        // The second program still holds the old place and the old Decimals. When it exits last,
        // it must not write them over the first one's.
        EXPECT_EQ(start(), moved) << first_exits_first;
        EXPECT_EQ(settings.Decimals, -2);
        EXPECT_EQ(settings.PageWidth, 80);
        EXPECT_FALSE(settings.Dendrograms);
        // Both changed it: the later save has it.
        EXPECT_EQ(settings.ColumnWidth, first_exits_first ? 7 : 5);
    }
}

// A global, because the function put into the seam captures nothing.
int holding_step = 0;

/// In a child process: a program that sets one option and saves, holding at the given step of taking the lock.
void save_holding(int Settings::*option, int value, int step) {
    Program program = started();
    program.options.*option = value;
    holding_step = step;
    // Set after started(), so the hold can come only in the save that quit() makes.
    update_lock_seam = [](int reached) {
        if (reached == holding_step) hold_here();
    };
    quit(program);
}

std::vector<int> lock_steps;

TEST_F(StoredSettings, ASaveWaitsForAnotherProgramsAndAKilledOneLeavesTheFileAsItWas) {
    Program single = started();
    quit(single);
    const std::string before = read_bytes(IniFileName());
    {
        // Step 2 is reached with the lock taken and the file not yet replaced.
        HeldSave killed({}, [] { save_holding(&Settings::Decimals, -2, 2); });
        ASSERT_TRUE(killed.await_hold());
        killed.kill();
    }
    EXPECT_EQ(read_bytes(IniFileName()), before);
    // Its hold ended with it.
    lock_steps.clear();
    update_lock_seam = [](int step) { lock_steps.push_back(step); };
    quit(single);
    update_lock_seam = nullptr;
    // Step 1, reported when the lock is found held, is absent: the killed program's lock did not
    // have to be waited for.
    EXPECT_THAT(lock_steps, ElementsAre(2));

    HeldSave first({}, [] { save_holding(&Settings::Decimals, -2, 2); });
    ASSERT_TRUE(first.await_hold());
    // This one reads the file before the first replaces it.
    HeldSave second({}, [] { save_holding(&Settings::PageWidth, 80, 1); });  // found the lock held
    ASSERT_TRUE(second.await_hold());
    // Let go while the first still has the lock, so the second really waits. It then saves with
    // options read before the first one's change, and Decimals must survive that.
    second.release();
    first.release();
    EXPECT_TRUE(first.finished());
    EXPECT_TRUE(second.finished());
    start();
    EXPECT_EQ(settings.Decimals, -2);
    EXPECT_EQ(settings.PageWidth, 80);
}

/// Records what the waiting window says, and how often the windows may paint meanwhile.
class WaitingWords : public User {
public:
    // Adds every call, so a single element in `said` also shows that the message was given once.
    void show_waiting(const WaitingState& state) override { said.push_back(state.message); }
    void repaint() override { ++repaints; }
    std::vector<std::string> said;
    int repaints = 0;
};

TEST_F(StoredSettings, AnotherUsersLockOnTheSettingsLockIsNamedWhileASaveWaitsForIt) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    start();
    store.SaveIniSettings(designed);
    const std::string ini = IniFileName(), lock = ini + ".lock";
    // Anyone who may read the lock may lock it.
    for (std::filesystem::path up = std::filesystem::path(lock).parent_path(); up != up.root_path();
         up = up.parent_path()) {
        // The other user needs search permission on each folder above the lock to reach it by its
        // path.
        std::filesystem::permissions(up, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    }
    OthersLock held(lock, Locks{.whole_file = LOCK_EX}, 0);
    ASSERT_TRUE(held.holds());
    WaitingWords words;
    // Declared after `words`, so the scope ends before the object it refers to.
    const UserScope scope(words);
    settings.Decimals = 4;
    store.SaveIniSettings(designed);
    EXPECT_THAT(words.said,
                ElementsAre(fmt::format("Waiting for user number {} to let go of {}, which keeps two programs from "
                                        "changing {} at once (a few seconds at most) ...",
                                        another_user(0), lock, ini)));
    // Seconds of waiting, in which the window is painted again and again, so that its words are seen.
    EXPECT_GT(words.repaints, 10);
    start();
    EXPECT_EQ(settings.Decimals, 4);
}

TEST_F(StoredSettings, AProgramKilledAtAnyMomentOfItsSavesLeavesOneWholeFile) {
    const auto saved_with = [](int decimals) {
        Program program = started();
        program.options.Decimals = decimals;
        quit(program);
        return read_bytes(IniFileName());
    };
    // The only two contents a save in the loop may leave. They are made in this order, so the file
    // starts out as `one`.
    const std::string other = saved_with(-5), one = saved_with(-2);
    for (int kill_after = 0; kill_after < 20; ++kill_after) {
        HeldSave saving({}, [] {
            Program program = started();
            // Alternates between the two values: -7 - (-5) = -2 and -7 - (-2) = -5. Each round
            // thus changes the file, and the loop ends only with the kill.
            for (int decimals = -5;; decimals = -7 - decimals) {
                program.options.Decimals = decimals;
                quit(program);
            }
        });
        // Delays from 0 to 19 milliseconds spread the kills over the start and the saves.
        std::this_thread::sleep_for(std::chrono::milliseconds(kill_after));
        saving.kill();
        const std::string left = read_bytes(IniFileName());
        EXPECT_TRUE(left == one || left == other) << kill_after << ":\n" << left;
    }
}

}  // namespace
}  // namespace kovalt::test
