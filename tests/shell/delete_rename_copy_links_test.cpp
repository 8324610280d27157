// Delete, Rename and Copy, played in a folder that others may write, against another user's links: in place of a
// folder on the way to the dataset, at its names, and put in place of its folder while the command is under way. None
// of them removes, moves or copies the user's own files elsewhere, which those links lead to, and each says why.

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <QtPrintSupport/QPrinter>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>

#include "driver/command_test.h"
#include "editors/grid_editor/grid_files.h"
#include "platform/file.h"
#include "platform/file_calls.h"
#include "platform/link_rule.h"
#include "platform/pair_commit.h"
#include "platform/pair_marker.h"
#include "platform/paths.h"
#include "shell/dataset_files.h"
#include "support/datasets.h"
#include "support/other_user.h"
#include "ui/log_viewer.h"
#include "ui/printer.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

/// The user's private folder outside the shared one, and its dataset, which the other user's links lead to.
constexpr const char* private_folder = "../private";
const Rows private_rows{{0, 9}, {9, 0}};

/// Every regular file under the folder, not following links, and its bytes.
std::map<std::string, std::string> files_under(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.symlink_status().type() == fs::file_type::regular)
            files[entry.path().string()] = read_bytes(entry.path());
    }
    return files;
}

/// Runs `work` as the other user, who may write the shared folder, and expects it to work.
void as_colleague(const std::function<void()>& work) {
    ASSERT_EQ(as_another_user([&work] {
                  work();
                  return std::string();
              }),
              "");
}

class RemoversAndMovers : public CommandTest {
public:
    RemoversAndMovers() {
        fs::permissions("..", fs::perms(0755));
        fs::create_directory(private_folder);
        write_dataset(std::string(private_folder) + "/RESULTS", private_rows, {.title = "private"});
        write_dataset(std::string(private_folder) + "/NOTES.kov", private_rows, {.title = "notes"});
        fs::permissions(private_folder, fs::perms(0700));
        private_files = files_under(private_folder);
    }

    /// Empties the shared folder and gives it the mode; puts the private files back as they were.
    void start_shared_folder(unsigned mode) const {
        for (const auto& [path, bytes] : private_files) write_bytes(path, bytes);
        fs::permissions(".", fs::perms(0777));
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        fs::permissions(".", fs::perms(mode));
    }

    /// Whether any of the private files' bytes stand anywhere in the shared folder.
    bool private_bytes_shared() const {
        for (const auto& [path, bytes] : files_under(".")) {
            for (const auto& [own, own_bytes] : private_files) {
                if (bytes == own_bytes) return true;
            }
        }
        return false;
    }

    std::map<std::string, std::string> private_files;
};

std::string colleague_named() { return fmt::format("user number {}", another_user()); }

TEST_F(RemoversAndMovers, DeleteRenameAndCopyGoThroughNoLinkOfAnotherUser) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string aim = fs::canonical(private_folder);
    struct Doing {
        const char* what;
        const char* script;
        /// The file that the refusal names, and the link that it names.
        const char* file;
        const char* link;
    };
    const Doing doings[] = {
        {"a Delete through a link in place of a folder",
         "command DeleteKovaltFile1Click\nset Memo1 = week1/RESULTS\nclick Delete\nget Label1\nget Memo1\nclick Exit",
         "week1/RESULTS.##h", "week1 is a link"},
        {"a Rename out through a link in place of a folder",
         "command RenameKovaltFile1Click\nset OldFn = week1/RESULTS\nset NewFn = STOLEN\nok", "week1/RESULTS.##h",
         "week1 is a link"},
        {"a Rename into a link in place of a folder",
         "command RenameKovaltFile1Click\nset OldFn = mine\nset NewFn = week1/mine\nok", "week1/mine.##h",
         "week1 is a link"},
        {"a Copy through a link in place of a folder",
         "command Copy1Click\nset OldFn = week1/RESULTS\nset NewFn = C\nok", "week1/RESULTS.##h", "week1 is a link"},
        {"a Delete of a one-file dataset through a link in place of a folder",
         "command DeleteKovaltFile1Click\nset Memo1 = week1/NOTES.kov\nclick Delete\nget Label1\nget Memo1\nclick Exit",
         "week1/NOTES.kov", "week1 is a link"},
        {"a Rename of a one-file dataset out through a link in place of a folder",
         "command RenameKovaltFile1Click\nset OldFn = week1/NOTES.kov\nset NewFn = STOLEN.kov\nok", "week1/NOTES.kov",
         "week1 is a link"},
        {"a Copy of a one-file dataset through a link in place of a folder",
         "command Copy1Click\nset OldFn = week1/NOTES.kov\nset NewFn = C.kov\nok", "week1/NOTES.kov",
         "week1 is a link"},
        {"a Copy through links at the names", "command Copy1Click\nset OldFn = R\nset NewFn = C\nok", "R.##h",
         "it is a link"},
        {"a Rename through links at the names", "command RenameKovaltFile1Click\nset OldFn = R\nset NewFn = S\nok",
         "R.##h", "it is a link"},
    };
    for (const unsigned mode : {01777U, 0777U}) {
        for (const Doing& doing : doings) {
            SCOPED_TRACE(fmt::format("{}, in a folder {:o}", doing.what, mode));
            start_shared_folder(mode);
            write_dataset("mine", {{1}}, {.title = "mine"});
            as_colleague([&aim] {
                fs::create_symlink(aim, "week1");
                fs::create_symlink(aim + "/RESULTS.##h", "R.##h");
                fs::create_symlink(aim + "/RESULTS.##d", "R.##d");
            });
            const std::map<std::string, std::string> shared_before = files_under(".");
            const Transcript seen = play(doing.script);
            EXPECT_EQ(files_under(private_folder), private_files);
            EXPECT_EQ(files_under("."), shared_before);
            EXPECT_TRUE(fs::is_symlink("week1"));
            EXPECT_FALSE(private_bytes_shared());
            EXPECT_THAT(seen.messages,
                        ElementsAre(AllOf(HasSubstr(doing.file), HasSubstr(doing.link), HasSubstr(colleague_named()))))
                << seen;
            if (std::string(doing.what).starts_with("a Delete")) {
                // The line stays, as one of which a file is still there.
                EXPECT_THAT(seen.values, ElementsAre("0 files deleted.", HasSubstr("week1/")));
            }
        }
    }
}

TEST_F(RemoversAndMovers, DeleteRemovesAnotherUsersLinksAtTheNamesAndNotWhatTheyLeadTo) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string aim = fs::canonical(private_folder);
    start_shared_folder(0777);
    as_colleague([&aim] {
        fs::create_symlink(aim + "/RESULTS.##h", "R.##h");
        fs::create_symlink(aim + "/RESULTS.##d", "R.##d");
    });
    const Transcript seen = play("command DeleteKovaltFile1Click\nset Memo1 = R\nclick Delete\nget Label1\nclick Exit");
    EXPECT_THAT(seen.values, ElementsAre("1 files deleted."));
    EXPECT_THAT(seen.messages, testing::IsEmpty());
    EXPECT_TRUE(fs::is_empty("."));
    EXPECT_EQ(files_under(private_folder), private_files);
}

TEST_F(RemoversAndMovers, TheUsersOwnLinksAreFollowedAsEver) {
    start_shared_folder(01777);
    fs::create_symlink(fs::canonical(private_folder), "own");
    const Transcript seen = play(R"(
        command Copy1Click
        set OldFn = own/RESULTS
        set NewFn = C
        ok
        command RenameKovaltFile1Click
        set OldFn = own/RESULTS
        set NewFn = own/MOVED
        ok
        command DeleteKovaltFile1Click
        set Memo1 = own/MOVED
        click Delete
        get Label1
        click Exit)");
    EXPECT_THAT(seen.messages, testing::IsEmpty());
    EXPECT_THAT(seen.values, ElementsAre("1 files deleted."));
    EXPECT_EQ(read_dataset("C").title, "private");
    EXPECT_TRUE(has_cells(read_dataset("C"), private_rows));
    EXPECT_THAT(files_in(private_folder), ElementsAre("NOTES.kov"));
}

/// The step at which the other user puts a link to the private folder in place of the shared folder's "out", once: of
/// a commit or removal (commit_pair_seam; 15 is between the look at a pair's folder and its marker), or 0 for the
/// look before an open (look_and_open_seam).
int swap_at = -1;
bool swapped = false;

void swap_out_for_link() {
    if (std::exchange(swapped, true)) return;
    as_colleague([] {
        fs::rename("out", "out.old");
        fs::create_symlink(fs::canonical(private_folder), "out");
    });
}

void swap_at_step(int step) {
    if (step == swap_at) swap_out_for_link();
}

void swap_at_look(const std::string&) { swap_out_for_link(); }

TEST_F(RemoversAndMovers, ALinkPutInPlaceOfTheFolderAtAnyStepLeadsNothingToTheUsersFiles) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    struct Doing {
        const char* what;
        const char* script;
        std::vector<int> steps;
    };
    const Doing doings[] = {
        {"a Delete",
         "command DeleteKovaltFile1Click\nset Memo1 = out/RESULTS\nclick Delete\nclick Exit",
         {15, 9, 10, 11}},
        {"a Rename",
         "command RenameKovaltFile1Click\nset OldFn = out/RESULTS\nset NewFn = STOLEN\nok",
         {15, 0, 1, 6, 2, 3, 4, 9, 10}},
        {"a Rename into the folder",
         "command RenameKovaltFile1Click\nset OldFn = mine\nset NewFn = out/mine\nok",
         {15, 0, 1, 2}},
        {"a Copy", "command Copy1Click\nset OldFn = out/RESULTS\nset NewFn = C\nok", {0, 1, 6, 2, 3}},
        {"a Copy into the folder", "command Copy1Click\nset OldFn = mine\nset NewFn = out/C\nok", {15, 0, 1, 2}},
        {"a save into the folder", "algebra out/X = id(2)", {15, 0, 1, 2}},
        {"a Delete of a one-file dataset",
         "command DeleteKovaltFile1Click\nset Memo1 = out/NOTES.kov\nclick Delete\nclick Exit",
         {0}},
        {"a Rename of a one-file dataset",
         "command RenameKovaltFile1Click\nset OldFn = out/NOTES.kov\nset NewFn = out/MOVED.kov\nok",
         {0}},
        {"a Copy of a one-file dataset", "command Copy1Click\nset OldFn = out/NOTES.kov\nset NewFn = C.kov\nok", {0}},
    };
    struct Unset {
        ~Unset() {
            commit_pair_seam = nullptr;
            look_and_open_seam = nullptr;
        }
    } unset;
    for (const Doing& doing : doings) {
        for (const int step : doing.steps) {
            SCOPED_TRACE(fmt::format("{}, the folder swapped at step {}", doing.what, step));
            // Without the sticky bit, the other user may move the user's folder aside.
            start_shared_folder(0777);
            // The user's dataset of the private one's name, in a folder of the shared one that all may write.
            fs::create_directory("out");
            fs::permissions("out", fs::perms(0777));
            write_dataset("out/RESULTS", {{1}}, {.title = "shared"});
            write_dataset("out/NOTES.kov", {{3}}, {.title = "shared notes"});
            write_dataset("mine", {{2}}, {.title = "mine"});
            // Nothing is made in the private folder, not even for a moment, as a marker made through the link.
            const fs::file_time_type private_changed = fs::last_write_time(private_folder);
            swap_at = step;
            swapped = false;
            if (step == 0) look_and_open_seam = swap_at_look;
            commit_pair_seam = swap_at_step;
            const Transcript seen = play(doing.script);
            commit_pair_seam = nullptr;
            look_and_open_seam = nullptr;
            EXPECT_TRUE(swapped) << "the step was never reached";
            EXPECT_EQ(files_under(private_folder), private_files);
            EXPECT_EQ(fs::last_write_time(private_folder), private_changed);
            EXPECT_FALSE(private_bytes_shared());
            // Each goes on in the folder that it looked at, wherever that is now, or says which dataset it leaves and
            // whose link stood in its way; and leaves nothing of its own behind, as a marker, in either folder.
            for (const std::string& message : seen.messages)
                EXPECT_THAT(message, AllOf(HasSubstr("out/"), HasSubstr(colleague_named())));
            for (const char* folder : {".", "out.old"}) {
                for (const std::string& name : files_in(folder)) EXPECT_FALSE(name.starts_with(".kovalt-")) << name;
            }
        }
    }
}

/// The walk, counted among those through the shared folder's "team" since the command began, after which the other
/// user exchanges "team" with a link of theirs to the private folder; and whether that was done.
/// In a sticky folder the exchange is refused, and `reached` alone tells that the walk came.
int exchange_after_walk = 0, walks_through_team = 0;
bool exchanged = false, reached = false;

void exchange_team_for_link(const std::string& path) {
    if (path.find("team/") == std::string::npos || ++walks_through_team != exchange_after_walk) return;
    reached = true;
    as_colleague([] {
        const bool done = renameat2(AT_FDCWD, "team", AT_FDCWD, "lnk", RENAME_EXCHANGE) == 0;
        ASSERT_TRUE(done || errno == EPERM) << std::strerror(errno);
    });
    exchanged = fs::is_symlink("team");
}

/// Plays a step with the exchange after each walk through the folder in turn, until a walk no longer comes, and gives
/// how many came.
int play_after_each_walk(const std::function<void(int after)>& play) {
    int walks = 0;
    for (int after = 1; after <= 40; ++after) {
        play(after);
        if (!reached) break;
        walks = after;
    }
    return walks;
}

/// Plays a step with "team" exchanged for the other user's link after the walk `after` through it, or before the
/// step for 0.
Transcript play_with_team_exchanged_after(int after, const std::function<Transcript()>& play) {
    walks_through_team = 0;
    exchanged = reached = false;
    if (after == 0) {
        exchange_after_walk = 1;
        exchange_team_for_link("team/");
    }
    exchange_after_walk = after;
    walked_seam = exchange_team_for_link;
    Transcript seen = play();
    walked_seam = nullptr;
    return seen;
}

TEST_F(RemoversAndMovers, AFolderExchangedForALinkJustAfterAnyWalkLeadsNoStepIntoThePrivateFolder) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    // The private folder has a "work" of its own, with the same names as the shared one's.
    fs::permissions(private_folder, fs::perms(0755));
    fs::create_directory(std::string(private_folder) + "/work");
    fs::create_directory(std::string(private_folder) + "/else");
    for (const char* name : {"X", "Y", "W.kov"})
        write_dataset(std::string(private_folder) + "/work/" + name, private_rows, {.title = "private"});
    write_bytes(std::string(private_folder) + "/work/out.txt", "private text");
    fs::permissions(private_folder, fs::perms(0700));
    private_files = files_under(private_folder);
    const std::string aim = fs::canonical(private_folder);
    struct Doing {
        const char* what;
        const char* script;
        /// What goes from the shared "work" and what comes there, all or nothing.
        std::vector<std::string> gone, made;
        /// Played on at the window that shows what was written, once written.
        const char* shown = nullptr;
        /// What comes to the shared "else", for a move there.
        std::vector<std::string> made_else = {};
        /// Opens the window that the script plays in, or sets up what it uses, where a command does not.
        std::function<void()> opens = {};
        /// For a save in place, the title that X has once it is done.
        const char* title = nullptr;
    };
    const Doing doings[] = {
        {"a Delete",
         "command DeleteKovaltFile1Click\nset Memo1 = team/work/X\nclick Delete\nclick Exit",
         {"X.##d", "X.##h"},
         {}},
        {"a Rename",
         "command RenameKovaltFile1Click\nset OldFn = team/work/X\nset NewFn = team/work/Z\nok",
         {"X.##d", "X.##h"},
         {"Z.##d", "Z.##h"}},
        {"a Rename into another folder",
         "command RenameKovaltFile1Click\nset OldFn = team/work/X\nset NewFn = team/else/Z\nok",
         {"X.##d", "X.##h"},
         {},
         nullptr,
         {"Z.##d", "Z.##h"}},
        {"a Delete of a one-file dataset",
         "command DeleteKovaltFile1Click\nset Memo1 = team/work/W.kov\nclick Delete\nclick Exit",
         {"W.kov"},
         {}},
        {"a Rename of a one-file dataset",
         "command RenameKovaltFile1Click\nset OldFn = team/work/W.kov\nset NewFn = team/work/V.kov\nok",
         {"W.kov"},
         {"V.kov"}},
        {"a Rename of a one-file dataset to a plain name",
         "command RenameKovaltFile1Click\nset OldFn = team/work/W.kov\nset NewFn = team/work/V\nok",
         {"W.kov"},
         {"V.kov"}},
        {"a Rename of a one-file dataset into another folder",
         "command RenameKovaltFile1Click\nset OldFn = team/work/W.kov\nset NewFn = team/else/V.kov\nok",
         {"W.kov"},
         {},
         nullptr,
         {"V.kov"}},
        {"a Copy", "command Copy1Click\nset OldFn = team/work/X\nset NewFn = team/work/C\nok", {}, {"C.##d", "C.##h"}},
        {"a save by the algebra", "algebra team/work/N = id(2)", {}, {"N.##d", "N.##h"}},
        {"a header's Save As",
         "command Describedatasetheader1Click\nchoose team/work/X.##h\nclick OpenBtn\nchoose team/work/H\n"
         "click SaveAsBtn\nok",
         {},
         {"H.##d", "H.##h"}},
        {"a DL export, and the file that it shows",
         "command DL2Click\nset InputFn = team/work/X\nset OutputFn = team/work/out.txt\nok",
         {},
         {"out.txt"},
         "get Output"},
        {"a workbook export",
         "command Excel2Click\nset InputFn = team/work/X\nset OutputFn = team/work/out.xlsx\nok",
         {},
         {"out.xlsx"}},
        {"Copy Log File",
         "command Display1Click\nset DispDSFilename = team/work/X\nok\ncommand CopyLogFile1Click\n"
         "set OutputFn = team/work/report.txt\nok",
         {},
         {"report.txt"}},
        {"the Excel matrix editor's Save As",
         "command ExcelMatrixEditor1Click\nchoose team/work/X.##h\nclick OpenKOVALTdataset2\n"
         "choose team/work/book.xlsx\nclick SaveAs1",
         {},
         {"book.xlsx"}},
        {"Append",
         "command Display1Click\nset DispDSFilename = team/work/X\nok\ncommand Append1Click\n"
         "set OutputFn = team/work/report.txt\nok",
         {},
         {"report.txt"}},
        {"Describe's save in place",
         "command Describe1Click\nset FName = team/work/X\nset Title = mended\nok",
         {},
         {},
         nullptr,
         {},
         {},
         "mended"},
        {"Describe's Save As",
         "command Describe1Click\nset FName = team/work/X\nset Title = mended\nchoose team/work/D\nclick SaveAsBtn",
         {},
         {"D.##d", "D.##h"}},
        {"the header editor's Save",
         "command Describedatasetheader1Click\nchoose team/work/X.##h\nclick OpenBtn\nset Title = mended\n"
         "click SaveBtn",
         {},
         {},
         nullptr,
         {},
         {},
         "mended"},
        {"the spreadsheet editor's save",
         "command edit1Click\ncell grid 2 2 = 3\nchoose team/work/G.##h\nclick SaveAs1",
         {},
         {"G.##d", "G.##h"}},
        {"the grid editor's save",
         "cell grid 2 2 = 3\nchoose team/work/G\nclick SaveBtn",
         {},
         {"G.##d", "G.##h"},
         nullptr,
         {},
         [] { grid_editor_show(); }},
        {"a print to a file",
         "click SpeedPrint",
         {},
         {"print.pdf"},
         nullptr,
         {},
         [] {
             write_bytes("shown.txt", "shown text");
             ui::chosen_printer().setOutputFileName("team/work/print.pdf");
             ui::open_log_viewer("shown.txt");
         }},
    };
    // Plays the command with the folder exchanged after the walk `after` through it, and checks what it did.
    // In a sticky folder the other user may not move the user's folder, and every step is done whole where it should.
    const auto play_exchanged_after = [&](const Doing& doing, int after, const std::string& script, unsigned mode) {
        SCOPED_TRACE(fmt::format("{}, the folder exchanged after walk {}, in a folder {:o}", doing.what, after, mode));
        start_shared_folder(mode);
        fs::create_directories("team/work");
        fs::create_directories("team/else");
        for (const char* name : {"X", "Y", "W.kov"}) write_dataset(std::string("team/work/") + name, {{1}});
        as_colleague([&aim] { fs::create_symlink(aim, "lnk"); });
        const std::vector<std::string> before = files_in("team/work");
        const auto private_changed = [] {
            return std::pair(fs::last_write_time(std::string(private_folder) + "/work"),
                             fs::last_write_time(std::string(private_folder) + "/else"));
        };
        const auto private_before = private_changed();
        const Transcript seen = play_with_team_exchanged_after(
            after, [&] { return doing.opens ? play(doing.opens, script) : play(script); });
        EXPECT_EQ(files_under(private_folder), private_files);
        EXPECT_EQ(private_changed(), private_before);
        EXPECT_FALSE(private_bytes_shared());
        EXPECT_THAT(seen.values, testing::Each(testing::Not(HasSubstr("private")))) << seen;
        // The step is done whole in the folder that its walk opened, wherever that stands now, or not at all, and
        // then says whose link stood in its way.
        std::vector<std::string> done;
        std::ranges::copy_if(before, std::back_inserter(done), [&doing](const std::string& name) {
            return std::ranges::find(doing.gone, name) == doing.gone.end();
        });
        done.insert(done.end(), doing.made.begin(), doing.made.end());
        const std::vector<std::string> now = files_in(exchanged ? "lnk/work" : "team/work");
        const std::vector<std::string> now_else = files_in(exchanged ? "lnk/else" : "team/else");
        const bool done_whole = testing::Matches(testing::UnorderedElementsAreArray(done))(now) &&
                                testing::Matches(testing::UnorderedElementsAreArray(doing.made_else))(now_else);
        if (mode == 0777U) {
            EXPECT_TRUE(done_whole || (now == before && now_else.empty())) << seen;
        } else {
            EXPECT_FALSE(exchanged) << "the user's folder was moved in a sticky folder";
            EXPECT_TRUE(done_whole) << seen;
            EXPECT_THAT(seen.messages, testing::Each(testing::Not(HasSubstr("Unable")))) << seen;
            if (doing.title != nullptr) {
                EXPECT_EQ(read_dataset("team/work/X").title, doing.title) << seen;
            }
        }
        if (!done_whole) {
            EXPECT_THAT(seen.messages, testing::Contains(HasSubstr(colleague_named()))) << seen;
        }
        return seen;
    };
    struct Unset {
        ~Unset() { walked_seam = nullptr; }
    } unset;
    for (const unsigned mode : {0777U, 01777U}) {
        for (const Doing& doing : doings) {
            const int walks =
                play_after_each_walk([&](int after) { play_exchanged_after(doing, after, doing.script, mode); });
            ASSERT_GT(walks, 0) << doing.what << ": no walk through the folder";
            ASSERT_LT(walks, 40) << doing.what << ": walks without end";
            if (doing.shown == nullptr) continue;
            // The folder exchanged after the write's last walk: the window shows the file written, not what the
            // name leads to since.
            const Transcript seen =
                play_exchanged_after(doing, walks, fmt::format("{}\n{}", doing.script, doing.shown), mode);
            EXPECT_THAT(seen.values, ElementsAre(HasSubstr("DATA:"))) << seen;
        }
    }
}

TEST_F(RemoversAndMovers, DeleteAndRenameStoppedByAnotherUsersFileAtTheMarkersNameOrLinkOnTheWaySayWhy) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    struct Standing {
        const char* what;
        void (*make)(const std::string& name);
    };
    const Standing standing[] = {
        {"a named pipe", [](const std::string& name) { ASSERT_EQ(mkfifo(name.c_str(), 0666), 0); }},
        {"a link", [](const std::string& name) { fs::create_symlink("elsewhere", name); }},
        {"a folder", [](const std::string& name) { fs::create_directory(name); }},
    };
    const std::string theirs = colleague_named();
    const char* const steps =
        "command DeleteKovaltFile1Click\nset Memo1 = X\nclick Delete\nclick Exit\n"
        "command RenameKovaltFile1Click\nset OldFn = X\nset NewFn = Z\nok";
    // In a folder that others may write, the user may remove what stands there, and is told to (in a sticky one,
    // the marker takes the next name of its chain).
    for (const Standing& stands : standing) {
        SCOPED_TRACE(stands.what);
        start_shared_folder(0777);
        write_dataset("X", {{1}});
        const std::string marker = detail::marker_of(absolute_path("X.##h"));
        as_colleague([&] { stands.make(marker); });
        const auto words = [&](const char* doing) {
            return fmt::format(
                "Unable to {} X.##h: something that no save of this program left stands beside it, at a hidden name "
                "that begins with .kovalt-pair-: {} of {}. Remove it, then try again.",
                doing, stands.what, theirs);
        };
        EXPECT_THAT(play(steps).messages, ElementsAre(words("remove"), words("rename")));
        EXPECT_THAT(files_in("."), testing::IsSupersetOf({"X.##d", "X.##h"}));
    }
    // The folder on the way is another user's link to a folder of theirs that holds no such dataset, as it may
    // become between the Rename's first look at the names, which follows links, and its walk.
    start_shared_folder(0777);
    fs::create_directories("team/work");
    write_dataset("team/work/X", {{1}});
    as_colleague([] {
        fs::create_directories("theirs/work");
        fs::rename("team", "team.old");
        fs::create_symlink(fs::absolute("theirs"), "team");
    });
    EXPECT_THAT(play("command RenameKovaltFile1Click\nset OldFn = team/work/X\nset NewFn = Z\nok").messages,
                ElementsAre(fmt::format("Unable to rename team/work/X.##h: team is a link that {} made in a folder "
                                        "that others may write, and nothing is moved through another user's link "
                                        "there. Use another name, or have the link removed first.",
                                        theirs)));
    EXPECT_THAT(files_in("team.old/work"), ElementsAre("X.##d", "X.##h"));
}

/// Whether a file under the shared folder, not following links, holds the text.
bool shared_files_hold(std::string_view text) {
    return std::ranges::any_of(files_under("."),
                               [text](const auto& file) { return file.second.find(text) != std::string::npos; });
}

TEST_F(RemoversAndMovers, NoReaderReadsThroughAnotherUsersLinkPutInPlaceOfTheFolderBeforeOrAfterAnyWalk) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    // The private folder's "work" holds a dataset and a DL file of the shared one's names, labelled so that any of
    // their words that reach an output, a log or a window show.
    fs::permissions(private_folder, fs::perms(0755));
    fs::create_directory(std::string(private_folder) + "/work");
    write_dataset(std::string(private_folder) + "/work/Y", {{0, 100}, {100, 0}},
                  {.rows = {"SECRET1", "SECRET2"}, .title = "private"});
    write_bytes(std::string(private_folder) + "/work/f.dl",
                "dl n=2 format=fullmatrix labels embedded\ndata:\nSECRET1 SECRET2\nSECRET1 0 100\nSECRET2 100 0\n");
    fs::permissions(private_folder, fs::perms(0700));
    private_files = files_under(private_folder);
    const std::string aim = fs::canonical(private_folder);
    struct Reading {
        const char* what;
        const char* script;
    };
    const Reading readings[] = {
        {"the algebra", "algebra R = team/work/Y"},
        {"Transpose", "command Transpose1Click\nset InputFn = team/work/Y\nset Output = R\nok"},
        {"Dichotomize", "command Dichotomize1Click\nset InputFn = team/work/Y\nset OutputFn = D\nok"},
        {"Degree", "command Degree2Click\nset InputFn = team/work/Y\nset OutputFn = G\nset Centralizationfn = GC\nok"},
        {"Display", "command Display1Click\nset DispDSFilename = team/work/Y\nok"},
        {"a DL import", "command DL1Click\nset InputFn = team/work/f.dl\nset OutputFn = L\nok"},
        {"the header editor's open",
         "command Describedatasetheader1Click\nchoose team/work/Y.##h\nclick OpenBtn\nget Title"},
    };
    // Plays the reading with the folder exchanged after the walk `after` through it, or before the command for 0.
    const auto play_exchanged_after = [&](const Reading& reading, int after, unsigned mode) {
        SCOPED_TRACE(
            fmt::format("{}, the folder exchanged after walk {}, in a folder {:o}", reading.what, after, mode));
        start_shared_folder(mode);
        fs::create_directories("team/work");
        write_dataset("team/work/Y", {{0, 1}, {1, 0}}, {.rows = {"a", "b"}, .title = "shared"});
        write_bytes("team/work/f.dl", "dl n=2 format=fullmatrix labels embedded\ndata:\na b\na 0 1\nb 1 0\n");
        as_colleague([&aim] { fs::create_symlink(aim, "lnk"); });
        const Transcript seen = play_with_team_exchanged_after(after, [&] { return play(reading.script); });
        EXPECT_EQ(files_under(private_folder), private_files);
        // Nothing of the private files is read: not into an output, a log, a message or a window.
        EXPECT_THAT(seen.text, testing::Not(HasSubstr("SECRET"))) << seen;
        EXPECT_THAT(seen.values, testing::Each(testing::Not(HasSubstr("private")))) << seen;
        EXPECT_FALSE(shared_files_hold("SECRET"));
        EXPECT_FALSE(private_bytes_shared());
        if (mode != 0777U) {
            EXPECT_FALSE(exchanged) << "the user's folder was moved in a sticky folder";
            EXPECT_THAT(seen.messages, testing::IsEmpty()) << seen;
        } else if (after == 0) {
            // The link stood before the command began: the read is refused in the words of the link rule.
            EXPECT_THAT(seen.messages,
                        testing::Contains(AllOf(HasSubstr("team is a link"), HasSubstr(colleague_named()),
                                                HasSubstr("nothing is read through another user's link"))))
                << seen;
        } else {
            // Once read, the read is whole, from the folder that the walk opened; else refused naming the link.
            for (const std::string& message : seen.messages) EXPECT_THAT(message, HasSubstr(colleague_named())) << seen;
        }
        return seen;
    };
    struct Unset {
        ~Unset() { walked_seam = nullptr; }
    } unset;
    for (const unsigned mode : {0777U, 01777U}) {
        for (const Reading& reading : readings) {
            play_exchanged_after(reading, 0, mode);
            const int walks = play_after_each_walk([&](int after) { play_exchanged_after(reading, after, mode); });
            ASSERT_GT(walks, 0) << reading.what << ": no walk through the folder";
            ASSERT_LT(walks, 40) << reading.what << ": walks without end";
        }
    }
}

TEST_F(RemoversAndMovers, ADeleteOrRenameOfAPairActsOnThePairAloneBesideAOneFileDatasetOfItsName) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    // The private folder's "work" holds only a one-file dataset of the pair's name, which the name stands for
    // there.
    fs::permissions(private_folder, fs::perms(0755));
    fs::create_directory(std::string(private_folder) + "/work");
    write_dataset(std::string(private_folder) + "/work/X.kov", private_rows, {.title = "private"});
    fs::permissions(private_folder, fs::perms(0700));
    private_files = files_under(private_folder);
    const std::string aim = fs::canonical(private_folder);
    struct Doing {
        const char* what;
        const char* script;
        std::vector<std::string> after;
    };
    const Doing doings[] = {
        {"a Delete", "command DeleteKovaltFile1Click\nset Memo1 = team/work/X\nclick Delete\nclick Exit", {"X.kov"}},
        {"a Rename",
         "command RenameKovaltFile1Click\nset OldFn = team/work/X\nset NewFn = team/work/Z\nok",
         {"X.kov", "Z.##d", "Z.##h"}},
    };
    const std::vector<std::string> before{"X.##d", "X.##h", "X.kov"};
    struct Unset {
        ~Unset() { walked_seam = nullptr; }
    } unset;
    for (const Doing& doing : doings) {
        int walks = 0;
        // The folder exchanged for the link before the step (0), or after each of its walks through it.
        for (int after = 0; after <= 40; ++after) {
            SCOPED_TRACE(fmt::format("{}, the folder exchanged after walk {}", doing.what, after));
            start_shared_folder(0777);
            fs::create_directories("team/work");
            write_dataset("team/work/X", {{1}}, {.title = "pair"});
            write_dataset("team/work/X.kov", {{2}}, {.title = "one file"});
            as_colleague([&aim] { fs::create_symlink(aim, "lnk"); });
            const Transcript seen = play_with_team_exchanged_after(after, [&] { return play(doing.script); });
            EXPECT_EQ(files_under(private_folder), private_files);
            // The pair is removed or moved whole, in the folder that the step looked at, or the step is refused;
            // the one-file dataset beside it stays as it was.
            const std::string mine = exchanged ? "lnk/work" : "team/work";
            const std::vector<std::string> now = files_in(mine);
            EXPECT_TRUE(now == doing.after || now == before) << seen;
            EXPECT_EQ(read_dataset(mine + "/X.kov").title, "one file");
            if (now == before) {
                EXPECT_THAT(seen.messages, testing::Contains(HasSubstr(colleague_named()))) << seen;
            }
            if (after > 0 && !reached) break;
            walks = after;
        }
        ASSERT_GT(walks, 0) << doing.what << ": no walk through the folder";
        ASSERT_LT(walks, 40) << doing.what << ": walks without end";
    }
}

TEST_F(RemoversAndMovers, DeleteAndRenameOfAnotherUsersDatasetInAStickyFolderSayWhoseItIs) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    start_shared_folder(01777);
    as_colleague([] {
        write_dataset("net", {{0, 1}, {1, 0}});
        write_dataset("notes.kov", {{1}});
    });
    const std::string said = as_another_user(
        [] {
            const Deletion deletion = delete_datasets({"net", "notes.kov"});
            std::string told = fmt::format("{} deleted: {}", deletion.deleted, fmt::join(deletion.said, " | "));
            try {
                (void)rename_dataset("net", "moved");
            } catch (const RefusedWrite& refused) {
                told += fmt::format(" | {}", refused.what());
            }
            return told;
        },
        1);
    const std::string here = fs::current_path().string();
    const std::string theirs = colleague_named();
    const auto kept = [&](const char* doing, const char* name) {
        return fmt::format(
            "Unable to {} {}: it is a file of {}, and its folder {} lets only a file's owner, the "
            "folder's owner and the superuser remove files there. Ask {} to {} it.",
            doing, name, theirs, here, theirs, doing);
    };
    EXPECT_EQ(said, fmt::format("0 deleted: {} | {} | {}", kept("remove", "net.##h"), kept("remove", "notes.kov"),
                                kept("rename", "net.##h")));
    EXPECT_THAT(files_in("."), ElementsAre("net.##d", "net.##h", "notes.kov"));
}

TEST_F(RemoversAndMovers, DeleteRenameAndCopyActAsEverOnADriveThatKeepsNoModes) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const std::string said = on_drive_without_modes_anew(std::nullopt, [this] {
        write_dataset("harbour", {{1, 2}});
        fs::create_directory("sub");
        write_dataset("sub/mill", {{3}});
        const Transcript seen = play(R"(
            command Copy1Click
            set OldFn = sub/mill
            set NewFn = mill
            ok
            command RenameKovaltFile1Click
            set OldFn = harbour
            set NewFn = sub/port
            ok
            command DeleteKovaltFile1Click
            set Memo1 = sub/mill
            click Delete
            get Label1
            click Exit)");
        return fmt::format("{} | {} | {} | {}", fmt::join(seen.messages, "; "), fmt::join(seen.values, "; "),
                           fmt::join(files_in("."), " "), fmt::join(files_in("sub"), " "));
    });
    EXPECT_EQ(said, " | 1 files deleted. | mill.##d mill.##h | port.##d port.##h");
}

/// After the walk through "team" counted as exchange_after_walk, "team" moves away to "moved" and another folder
/// takes its name, as `put_in_place` does.
std::function<void()> put_in_place;

void move_team_aside(const std::string& path) {
    if (path.find("team/") == std::string::npos || ++walks_through_team != exchange_after_walk) return;
    exchanged = true;
    put_in_place();
}

/// A Delete and a save of a pair in "team/work", played by `play` with the folder moved aside after each walk: what
/// went wrong, where the step is split between the folder looked at and the one put in its place, or acts in the
/// one put there though it looked before.
std::string faults_with_folder_moved_aside(const std::function<Transcript(const std::string&)>& play) {
    struct Doing {
        const char* script;
        std::vector<std::string> after;
    };
    const Doing doings[] = {
        {"command DeleteKovaltFile1Click\nset Memo1 = team/work/X\nclick Delete\nclick Exit", {"Y.##d", "Y.##h"}},
        {"algebra team/work/N = id(2)", {"N.##d", "N.##h", "X.##d", "X.##h", "Y.##d", "Y.##h"}},
        {"command RenameKovaltFile1Click\nset OldFn = team/work/X\nset NewFn = team/work/Z\nok",
         {"Y.##d", "Y.##h", "Z.##d", "Z.##h"}},
    };
    const std::vector<std::string> untouched = {"X.##d", "X.##h", "Y.##d", "Y.##h"};
    std::string wrong;
    for (const Doing& doing : doings) {
        exchanged = true;
        for (exchange_after_walk = 1; exchanged && exchange_after_walk < 40; ++exchange_after_walk) {
            fs::remove_all("team");
            fs::remove_all("moved");
            fs::create_directories("team/work");
            for (const char* name : {"X", "Y"}) write_dataset(fmt::format("team/work/{}", name), {{1}});
            walks_through_team = 0;
            exchanged = false;
            std::map<std::string, std::string> put;
            walked_seam = move_team_aside;
            const std::function<void()> put_one = put_in_place;
            put_in_place = [&put, &put_one] {
                put_one();
                put = files_under("team");
            };
            const Transcript seen = play(doing.script);
            put_in_place = put_one;
            walked_seam = nullptr;
            std::vector<std::string> done = files_in(exchanged ? "moved/work" : "team/work");
            std::ranges::sort(done);
            // A step that looked only once the folder was moved acts, whole, in the one put in its place.
            std::map<std::string, std::string> gained = exchanged ? files_under("team") : put;
            const bool kept =
                std::ranges::all_of(put, [&gained](const auto& file) { return gained.erase(file.first) == 1; });
            std::vector<std::string> made;
            for (const auto& [path, bytes] : gained) made.push_back(fs::path(path).filename());
            const bool whole_there = done == untouched && made == std::vector<std::string>{"N.##d", "N.##h"};
            if (!kept || (!made.empty() && !whole_there) || (done != doing.after && done != untouched))
                wrong += fmt::format("{} after walk {}: {} | {}; ", doing.script, exchange_after_walk,
                                     fmt::join(done, " "), fmt::join(seen.messages, " "));
        }
    }
    return wrong;
}

TEST_F(RemoversAndMovers, AnotherUsersFolderPutInPlaceAfterAnyWalkGetsNothingOfAPair) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    start_shared_folder(0777);
    put_in_place = [] {
        as_colleague([] {
            fs::rename("team", "moved");
            fs::create_directories("team/work");
            fs::permissions("team", fs::perms(0777));
            fs::permissions("team/work", fs::perms(0777));
        });
    };
    EXPECT_EQ(faults_with_folder_moved_aside([this](const std::string& script) { return play(script); }), "");
    put_in_place = nullptr;
}

TEST_F(RemoversAndMovers, OnADriveThatKeepsNoModesAFolderMovedAwayAfterAnyWalkKeepsTheStepInIt) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const std::string said = on_drive_without_modes_anew(std::nullopt, [this] {
        put_in_place = [] {
            fs::rename("team", "moved");
            fs::create_directories("team/work");
            write_dataset("team/work/X", {{2}}, {.title = "another"});
        };
        return faults_with_folder_moved_aside([this](const std::string& script) { return play(script); });
    });
    EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace kovalt::test
