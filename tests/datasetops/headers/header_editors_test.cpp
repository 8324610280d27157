/*
 * Drives two forms that edit dataset headers, Describedatasetheader1Click and Describe1Click,
 * through scripts, then checks titles, labels and the bytes of the data files. A dataset is a pair
 * of .##h and .##d files or a single .kov file. Beyond plain saves, the tests kill a save partway,
 * put another user's files in its way and let another process save the same dataset. Those last
 * tests share their_save, reading_calls and let_in_at_reading, which have to be set up before a
 * script plays and cleared after it.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include "driver/command_test.h"
#include "platform/file.h"
#include "platform/pair_commit.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "storage/ufile.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Starts each test with net, two square matrices with row and matrix labels, and other, which has
// a matrix label to copy. Given row labels only, net has the same labels on its columns, as the
// tests below see.
class HeaderBrowser : public CommandTest {
protected:
    HeaderBrowser() {
        write_stack("net", {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}},
                    {.rows = {"ann", "bob"}, .matrices = {"work", "play"}, .title = "Office"});
        write_dataset("other", {{0}}, {.matrices = {"only"}});
    }

    // The script begins with net already open. A script may choose and open another dataset after
    // that, which then takes its place in the form.
    Transcript open(const std::string& script) {
        return play("command Describedatasetheader1Click\nchoose net.##h\nclick OpenBtn\n" + script);
    }
};

TEST_F(HeaderBrowser, ShowsAHeaderAndRewritesItInPlace) {
    // Emptying the row labels must also switch off their box, so the box is read before and after:
    // on, then off.
    const Transcript t = open(R"(
        get DataType
        get KovaltFileType
        get RowNum
        get RowLabels
        get RowLabelsBox
        get ColLabelsBox
        get status
        set Title = Office, 2026
        set RowLabels =
        get RowLabelsBox
        click SaveBtn)");
    EXPECT_THAT(t.values, ElementsAre("SINGLE", std::to_string(ufile("net").header().version), "(2)", "ann|bob", "on",
                                      "on", "File open", "off"));
    const tsmat net = read_dataset("net");
    EXPECT_EQ(net.title, "Office, 2026");
    EXPECT_FALSE(net.rdvn.hasval());
    // The matrix labels were not touched in the form, and saving other parts of the header must
    // not lose them.
    EXPECT_EQ(texts_of(net.mdvn), (Texts{"work", "play"}));
    EXPECT_EQ(read_stack("net"), (std::vector<Rows>{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}));
}

TEST_F(HeaderBrowser, SavesACopyWithTheDataAndNothingWhenCancelled) {
    // The chosen name is used up by the first Save As. The second finds none and counts as
    // cancelled.
    open(R"(
        set KovaltFileType = 6000
        set ColLabels = x|y
        choose copy
        click SaveAsBtn
        click SaveAsBtn
        get FileName)");
    EXPECT_EQ(ufile("copy").header().version, 6000);
    EXPECT_EQ(texts_of(read_dataset("copy").cdvn), (Texts{"x", "y"}));
    EXPECT_EQ(read_stack("copy"), read_stack("net"));
    // The new column labels go to the copy alone. The dataset that was opened keeps its own
    // header.
    EXPECT_EQ(texts_of(read_dataset("net").cdvn), (Texts{"ann", "bob"}));
}

// The call of the commit seam at which the child process exits. It is a global because the seam is
// a plain function and cannot capture. The child counts down its own copy after the fork, so the
// parent's count stays put.
int kill_at_call = 0;

/// The cells of a made-up n x n dataset, each different.
Rows numbered(int n, double offset) {
    Rows rows(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) rows[i][j] = offset + i * n + j;
    }
    return rows;
}

// Each pass rebuilds both datasets, forks, and lets the child save val over x until the chosen
// call of the seam. The kill moves one call later each time, until a save runs to its end.
// Whatever the moment, x has to be one whole dataset, with title, cells and labels from the same
// side.
TEST_F(HeaderBrowser, SavesAsOverAnotherDatasetWhichAKillAtAnyStepLeavesAsItWasOrAsTheEditedCopy) {
    Texts names;
    for (int i = 1; i <= 12; ++i) names.push_back(fmt::format("r{}", i));
    // The two cannot be confused: val holds 0 to 143 in 12 x 12 cells, x holds 500 to 548 in 7 x
    // 7.
    const Rows val_cells = numbered(12, 0), x_cells = numbered(7, 500);
    // Whether x was found edited after a kill at each call of the commit's steps, until one the save never reached.
    std::vector<bool> edited;
    for (kill_at_call = 1;; ++kill_at_call) {
        SCOPED_TRACE(kill_at_call);
        // A killed save can leave files behind, which the next pass must not find.
        for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry);
        write_dataset("val", val_cells, {.rows = names, .title = "val"});
        write_dataset("x", x_cells, {.title = "x"});
        const pid_t child = fork();
        if (child == 0) {
            commit_pair_seam = [](int) {
                // Exit code 0 stands for a kill at this call, 1 for a script that ran to its end.
                // _exit skips the exit handlers that the child shares with the test program.
                if (--kill_at_call == 0) _exit(0);
            };
            // The row labels are switched off so that the edited copy differs from val by more
            // than its place. The column labels stay.
            open("choose val.##h\nclick OpenBtn\nset RowLabelsBox = off\nchoose x.##h\nclick SaveAsBtn");
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that dies of a signal fails here, since it has no exit code to read.
        ASSERT_TRUE(WIFEXITED(status));
        const tsmat x = read_dataset("x");
        // The title tells which header is in place, and the checks that follow ask for the data
        // belonging to it. An old header over new cells, or the reverse, fails in either branch.
        if (x.title == "x") {
            EXPECT_TRUE(has_cells(x, x_cells));
            edited.push_back(false);
        } else {
            EXPECT_EQ(x.title, "val");
            EXPECT_TRUE(has_cells(x, val_cells));
            EXPECT_FALSE(x.rdvn.hasval());
            EXPECT_EQ(texts_of(x.cdvn), names);
            edited.push_back(true);
        }
        // The last pass is a save without a kill. It is checked like the others before the loop
        // ends.
        if (WEXITSTATUS(status) == 1) break;
    }
    // Once the edited copy stands, it stays.
    EXPECT_TRUE(std::ranges::is_sorted(edited));
    EXPECT_TRUE(edited.back());
    // At the first call nothing has been replaced yet, so a kill there has to leave x as it was.
    EXPECT_FALSE(edited.front());
}

TEST_F(HeaderBrowser, CopiesLabelsFromAnotherDatasetUnlessCancelled) {
    // The chosen dataset serves the matrix labels only. No name is left for the second copy
    // button, so the row labels stay.
    const Transcript t = open(R"(
        choose other.##h
        click MatCopyBtn
        get MatLabels
        click RowCopyBtn
        get RowLabels)");
    EXPECT_THAT(t.values, ElementsAre("only", "ann|bob"));
}

TEST_F(HeaderBrowser, RefusesWhatItCannotOpenOrWrite) {
    // A failed open leaves net in the form, which is why its name and labels are read next. The
    // file type is then set to one that can be written, so that the second save fails by its
    // labels alone: one label for two matrices.
    const Transcript t = open(R"(
        choose nowhere.##h
        click OpenBtn
        get FileName
        get RowLabels
        set KovaltFileType = 1234
        click SaveBtn
        set KovaltFileType = 6404
        set MatLabels = work
        click SaveBtn)");
    EXPECT_THAT(t.messages, ElementsAre("Unable to open dataset nowhere", HasSubstr("1234 is no file type"),
                                        HasSubstr("LEVELS panel holds 1 labels")));
    EXPECT_THAT(t.values, ElementsAre("net", "ann|bob"));
    EXPECT_EQ(read_dataset("net").title, "Office");
}

// Takes the hidden name from a save that is stopped halfway, has another user create a file under
// it, and expects a save of the same dataset to succeed all the same.
TEST_F(HeaderBrowser, SavesInPlaceInAStickyFolderWhereAnotherUsersFileStandsAtTheHiddenNameOfItsSave) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    std::string hidden;
    {
        // The save runs in its own process and stops at step 2 of its commit, when its hidden
        // files are in the folder. Leaving the block ends it there.
        HeldSave save({2}, [] { write_dataset("net", {{0}}); });
        ASSERT_TRUE(save.await_hold());
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            if (entry.path().filename().string().starts_with(".kovalt-pair-")) hidden = entry.path().filename();
        }
    }
    // Killed before its first rename: what it left goes, and the dataset is as it was.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename().string().starts_with(".")) std::filesystem::remove(entry.path());
    }
    // Without a name found, the rest would test nothing.
    ASSERT_FALSE(hidden.empty());
    std::filesystem::permissions("..", std::filesystem::perms(0755));
    // Everyone may create files here, but the sticky bit lets only a file's owner, the folder's
    // owner or root remove or rename it. The parent folder is opened above so that the other user
    // can get in.
    std::filesystem::permissions(".", std::filesystem::perms(01777));
    EXPECT_EQ(as_another_user([&hidden] {
                  write_bytes(hidden, "");
                  return std::string();
              }),
              "");
    const Transcript t = open(R"(
        set Title = Office, 2026
        click SaveBtn)");
    EXPECT_THAT(t.messages, ElementsAre());
    EXPECT_EQ(read_dataset("net").title, "Office, 2026");
    EXPECT_EQ(read_stack("net"), (std::vector<Rows>{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}));
}

TEST_F(HeaderBrowser, OpensADatasetWhoseDataFileHoldsMoreAndSavesItsHeaderLeavingEveryCell) {
    // The header announces 2 x 3 = 6 cells, the data file holds nine.
    write_reshaped_to_fewer("fewer", 2, 3, 1, 9);
    const Transcript t = play(R"(
        command Describedatasetheader1Click
        choose fewer.##h
        click OpenBtn
        get RowNum
        get ColNum
        get status
        set Title = Six of nine
        click SaveBtn)");
    EXPECT_THAT(t.messages, ElementsAre("The data file fewer.##d holds more than the 2 x 3 x 1 cells that fewer.##h "
                                        "announces; only those are read."));
    EXPECT_THAT(t.values, ElementsAre("(2)", "(3)", "File open"));
    EXPECT_EQ(read_dataset("fewer").title, "Six of nine");
    // All nine cells must still be there. Writing back only the six that were read would cut the
    // last three.
    EXPECT_EQ(read_bytes("fewer.##d"), stored<float>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(HeaderBrowser, ASaveInALaterShowingWarnsOnceOfTheCellsLeftUnread) {
    // The form keeps its dataset when it is closed, and reads it again unheard when it comes back.
    const std::string warning =
        "The data file fewer.##d holds more than the 2 x 3 x 1 cells that fewer.##h announces; only those are read.";
    // The closing ok ends the first showing with the dataset still in the form, which the second
    // script relies on by opening nothing.
    const std::string opened = "command Describedatasetheader1Click\nchoose fewer.##h\nclick OpenBtn\nok\n";
    const std::string nine = stored<float>({1, 2, 3, 4, 5, 6, 7, 8, 9});
    struct Case {
        // An empty copy means that the save goes in place and there is no second data file to
        // compare.
        std::string script, copy;
    };
    const Case cases[] = {
        {"command Describedatasetheader1Click\nset Title = again\nclick SaveBtn", ""},
        {"command Describedatasetheader1Click\nchoose copy\nclick SaveAsBtn", "copy"},
    };
    for (const auto& [script, copy] : cases) {
        SCOPED_TRACE(script);
        // Written afresh for each case, so a save in the first cannot alter what the second starts
        // from.
        write_reshaped_to_fewer("fewer", 2, 3, 1, 9);
        EXPECT_THAT(play(opened).messages, ElementsAre(warning));
        // The second showing warns once, not once for reading the dataset again and once more for
        // saving.
        EXPECT_THAT(play(script + "\nok").messages, ElementsAre(warning));
        EXPECT_EQ(read_bytes("fewer.##d"), nine);
        if (!copy.empty()) {
            // The copy takes the whole data file, including the three cells that its header does
            // not announce.
            EXPECT_EQ(read_bytes(copy + ".##d"), nine);
        }
    }
}

// Starts with five rows and one column, so the two dimensions cannot be mixed up: labels that fit
// one do not fit the other.
class DescribeDataset : public CommandTest {
protected:
    DescribeDataset() {
        write_dataset("five", {{1}, {2}, {3}, {4}, {5}}, {.rows = {"a", "b", "c", "d", "e"}, .columns = {"x"}});
    }
};

TEST_F(DescribeDataset, WritesTheLabelsThatFitAndWarnsOfOthers) {
    // Dimension 2 stands for the rows and dimension 1 for the columns. Six labels are given for
    // five rows, and the column labels are switched off.
    Transcript t = play(R"(
        command Describe1Click
        set FName = five
        get Labels2
        get Dim2Labels
        set Dim2Labels = p|q|r|s|t|u
        set Labels1 = FALSE
        set FileType = 6000
        ok)");
    EXPECT_THAT(t.values, ElementsAre("TRUE", "a|b|c|d|e"));
    EXPECT_THAT(t.messages, ElementsAre("WARNING: Number of row labels does not match number of rows"));
    tsmat five = read_dataset("five");
    // The first five labels are stored and the sixth, u, is dropped with a warning.
    EXPECT_EQ(texts_of(five.rdvn), (Texts{"p", "q", "r", "s", "t"}));
    EXPECT_FALSE(five.cdvn.hasval());
    EXPECT_EQ(ufile("five").header().version, 6000);

    // Too few labels are treated differently from too many: three for five rows change nothing,
    // and the former labels stay.
    t = play("command Describe1Click\nset FName = five\nset Dim2Labels = z|y|x\nok");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("row labels")));
    EXPECT_EQ(texts_of(read_dataset("five").rdvn), (Texts{"p", "q", "r", "s", "t"}));
}

TEST_F(DescribeDataset, ADimensionWithLabelsIsEditableWhateverCameBefore) {
    write_dataset("plain", {{1, 2}});
    write_dataset("named", {{1, 2}}, {.columns = {"u", "v"}});
    // This run leaves the form with a dataset that has no labels. The next must take its label
    // switches from named, not from what this one left.
    play("command Describe1Click\nset FName = plain\nset Title = plain and simple\nok");
    const Transcript t = play("command Describe1Click\nset FName = named\nget Labels1\nok");
    EXPECT_THAT(t.values, ElementsAre("TRUE"));
    EXPECT_EQ(texts_of(read_dataset("named").cdvn), (Texts{"u", "v"}));
    EXPECT_EQ(read_dataset("plain").title, "plain and simple");
}

TEST_F(DescribeDataset, SavesAsAnotherDatasetHeaderAndDataTogether) {
    // A 2 x 2 dataset to be replaced by one of 5 x 1, so header and data have to change together
    // for the result to be readable.
    write_dataset("old", {{9, 9}, {9, 9}});
    write_file("labels.txt", "k\nl\nm\nn\no\n");
    // InputFn and ImportInto belong to the import dialog that the labels button opens, and the
    // first ok closes that dialog only. The five imported labels suit the rows but not the single
    // column, whose labels are switched off afterwards.
    play(R"(
        command Describe1Click
        set FName = five
        click LabelsBtn
        set InputFn = labels.txt
        set ImportInto = Both Rows & Columns
        ok
        set Labels1 = FALSE
        choose old
        click SaveAsBtn)");
    const tsmat old = read_dataset("old");
    EXPECT_TRUE(has_cells(old, {{1}, {2}, {3}, {4}, {5}}));
    EXPECT_EQ(texts_of(old.rdvn), (Texts{"k", "l", "m", "n", "o"}));
    EXPECT_EQ(texts_of(read_dataset("five").rdvn), (Texts{"a", "b", "c", "d", "e"}));

    // No name is chosen for Save As and the form is then cancelled, so the new title must not
    // reach the dataset.
    play("command Describe1Click\nset FName = five\nset Title = never\nclick SaveAsBtn\ncancel");
    EXPECT_EQ(read_dataset("five").title, "");
}

// Compares the whole transcript, so a warning given twice, missing or out of order fails. Each
// case lists its lines in the order in which they must appear.
TEST_F(DescribeDataset, EachRunThatSavesWarnsOnceOfTheCellsLeftUnreadAndFillingInSaysNothing) {
    const std::string warning =
        "The data file net.##d holds more than the 4 x 4 x 1 cells that net.##h announces; only those are read.";
    // Save As closes the form with OK, which saves the header of the copy, whose data file holds them too.
    const std::string copy_warning =
        "The data file copy.##d holds more than the 4 x 4 x 1 cells that copy.##h announces; only those are read.";
    // Eighteen cells under a header that announces 4 x 4 = 16, so two are left unread.
    std::string eighteen;
    for (int cell = 1; cell <= 18; ++cell) eighteen += stored({static_cast<float>(cell)});
    struct Case {
        std::string steps;
        std::vector<std::string> seen;
        std::string net, copy;
    };
    const Case cases[] = {
        {"ok", {"Header saved: net", warning}, eighteen, ""},
        {"choose copy\nclick SaveAsBtn",
         {warning, "Header and data saved: copy", "Header saved: copy", copy_warning},
         eighteen,
         eighteen},
        // The Open button reads the dataset in the showing, and the run that follows reads it again.
        {"click OpenBtn\nok", {warning, "Header saved: net", warning}, eighteen, ""},
        {"set Title = never\ncancel", {}, eighteen, ""},
        // No name is picked to save as.
        {"click SaveAsBtn", {}, eighteen, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        write_reshaped_to_fewer("net", 4, 4, 1, 18);
        // Without this a copy from an earlier case would be taken for one made by the present
        // case.
        std::filesystem::remove("copy.##h");
        std::filesystem::remove("copy.##d");
        const Transcript t = play("command Describe1Click\nset FName = net\n" + c.steps);
        std::string seen;
        // Lines that start with "Header" were written to the memo, the others shown as messages.
        // "Header saved: net" thus becomes "[memo] Header saved: net".
        for (const std::string& line : c.seen)
            seen += (line.starts_with("Header") ? "[memo] " : "[message] ") + line + "\n";
        EXPECT_EQ(t.text, seen);
        EXPECT_EQ(read_bytes("net.##d"), c.net);
        EXPECT_EQ(std::filesystem::exists("copy.##d") ? read_bytes("copy.##d") : "", c.copy);
    }
}

using HeaderEditors = CommandTest;

// Crosses two kinds of oversized data file with four ways to save, two in place and two under a
// new name. Each has to warn, keep the data file's bytes and write the new title.
TEST_F(HeaderEditors, SaveAHeaderOverMoreCellsThanItAnnouncesLeavingTheDataFileWhole) {
    std::string nine, eighteen;
    // Cells 1 to 9 go to the first string, 10 to 18 to the second, which is then put behind the
    // first.
    for (int cell = 1; cell <= 18; ++cell) (cell <= 9 ? nine : eighteen) += stored({static_cast<float>(cell)});
    eighteen = nine + eighteen;
    struct Fixture {
        const char* what;
        // The type that the header announces, not the one the bytes were written in. Nine singles
        // take 36 bytes, where nine byte cells need 9.
        datatype dt;
        std::string data;
    };
    // Under a header of 3 x 3 x 1 cells.
    const Fixture fixtures[] = {{"byte cells over singles", datatype::bytedt, nine},
                                {"a second matrix after the first", datatype::singledt, eighteen}};
    struct Save {
        std::string script;
        const char* saved;
    };
    const Save saves[] = {
        {"command Describedatasetheader1Click\nchoose x.##h\nclick OpenBtn\nset Title = mended\nclick SaveBtn", "x"},
        {"command Describedatasetheader1Click\nchoose x.##h\nclick OpenBtn\nset Title = mended\nchoose y\n"
         "click SaveAsBtn",
         "y"},
        {"command Describe1Click\nset FName = x\nset Title = mended\nok", "x"},
        {"command Describe1Click\nset FName = x\nset Title = mended\nchoose y\nclick SaveAsBtn", "y"},
    };
    for (const Fixture& f : fixtures) {
        for (const Save& save : saves) {
            SCOPED_TRACE(fmt::format("{}: {}", f.what, save.script));
            std::filesystem::remove("y.##h");
            std::filesystem::remove("y.##d");
            write_raw_dataset("x", f.dt, 3, 3, 1, f.data);
            const Transcript t = play(save.script);
            // The number of warnings differs between the forms, so this asks for at least one and
            // for no other message among them.
            EXPECT_THAT(t.messages,
                        testing::AllOf(testing::Not(testing::IsEmpty()),
                                       testing::Each(HasSubstr(" holds more than the 3 x 3 x 1 cells that "))));
            EXPECT_EQ(read_bytes("x.##d"), f.data);
            EXPECT_EQ(ufile(save.saved).header().title, "mended");
            // The type has to stay as the header had it, since the bytes are left alone and would
            // be read wrongly under another type.
            EXPECT_EQ(ufile(save.saved).header().dt, f.dt);
            // A save in place must create no y at all, while a Save As must copy every byte.
            EXPECT_EQ(std::filesystem::exists("y.##d") ? read_bytes("y.##d") : "",
                      std::string_view(save.saved) == "x" ? "" : f.data);
        }
    }
}

// y.##h names y.kov while no pair y has its header, so a Save As under it replaces that file, which the picker did
// not ask about.
TEST_F(HeaderEditors, SaveAsAskBeforeReplacingAOneFileDatasetOfTheNameChosen) {
    const std::string question = "y.kov already exists. Do you want to replace it?";
    // Each editor up to its Save As under y.##h.
    const std::string editors[] = {
        "command Describedatasetheader1Click\nchoose x.##h\nclick OpenBtn\nset Title = mended\nchoose y.##h",
        "command Describe1Click\nset FName = x\nset Title = mended\nchoose y.##h",
    };
    // Whoever made y.kov, in a folder that others may write too.
    const bool others = may_act_as_another_user();
    for (const bool theirs : {false, true}) {
        // The round with another user's file is left out where the test cannot act as one. The
        // other round still runs.
        if (theirs && !others) continue;
        for (const std::string& editor : editors) {
            SCOPED_TRACE(fmt::format("{}: {}", theirs ? "another user's" : "mine", editor));
            for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry);
            write_dataset("x", {{1, 2}, {3, 4}}, {.title = "x"});
            // One cell with another title, easy to tell from the 2 x 2 dataset that may replace
            // it.
            const auto make_y = [] { write_dataset("y.kov", {{9}}, {.title = "y"}); };
            if (theirs) {
                std::filesystem::permissions("..", std::filesystem::perms(0755));
                std::filesystem::permissions(".", std::filesystem::perms(01777));
                // The other user's process gets a User without windows, as the notes on
                // they_save_x explain. The empty string it returns is what the check compares.
                ASSERT_EQ(as_another_user([&] {
                              User no_windows;
                              const UserScope scope(no_windows);
                              make_y();
                              return std::string();
                          }),
                          "");
            } else {
                make_y();
            }
            const std::string y = read_bytes("y.kov");
            // A No must leave y.kov byte for byte as it was, and must not fall back on writing the
            // pair y.##h and y.##d beside it.
            const Transcript no = play(editor + "\nanswer No\nclick SaveAsBtn");
            EXPECT_THAT(no.messages, ElementsAre(question));
            EXPECT_EQ(read_bytes("y.kov"), y);
            EXPECT_FALSE(std::filesystem::exists("y.##h"));
            EXPECT_FALSE(std::filesystem::exists("y.##d"));

            const Transcript yes = play(editor + "\nanswer Yes\nclick SaveAsBtn");
            EXPECT_THAT(yes.messages, ElementsAre(question));
            // After a Yes the edited copy is written into the one file itself, and still no pair
            // appears under the chosen name.
            const tsmat saved = read_dataset("y.kov");
            EXPECT_EQ(saved.title, "mended");
            EXPECT_TRUE(has_cells(saved, {{1, 2}, {3, 4}}));
            EXPECT_FALSE(std::filesystem::exists("y.##h"));
            EXPECT_EQ(read_dataset("x").title, "x");
        }
    }
}

// Both forms have to show what the header says even when the data cannot be read, and then refuse
// to save in place or under another name.
TEST_F(HeaderEditors, ShowTheHeaderOverADataFileTooShortForItOrMissingAndWriteNothing) {
    struct DataFile {
        const char* state;
        /// None: removed.
        std::optional<std::uintmax_t> size;
        std::string word;
    };
    const DataFile data_files[] = {
        {"too short", 15 * sizeof(float),
         "The data file short.##d is too short for the 4 x 4 x 1 cells that short.##h announces."},
        {"missing", std::nullopt,
         "The data file short.##d for the 4 x 4 x 1 cells that short.##h announces is missing."},
    };
    struct Case {
        std::string script;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {R"(command Describedatasetheader1Click
            choose short.##h
            click OpenBtn
            get Title
            get RowNum
            get status
            set Title = five
            click SaveBtn
            get status
            choose copy
            click SaveAsBtn)",
         {"four", "(4)", "File open", "File open"}},
        // Each change of the name loads the dataset, and the same save is named once.
        {R"(command Describe1Click
            set FName = short
            set FName = short.##h
            get Title
            get DimRows
            set Title = five
            choose copy
            click SaveAsBtn
            ok)",
         {"four", "4"}},
    };
    for (const DataFile& d : data_files) {
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{}: {}", d.state, c.script));
            write_dataset("short", numbered(4, 0), {.title = "four"});
            if (d.size) {
                std::filesystem::resize_file("short.##d", *d.size);
            } else {
                std::filesystem::remove("short.##d");
            }
            const std::string header = read_bytes("short.##h");
            const std::string data = d.size ? read_bytes("short.##d") : "";
            const Transcript t = play(c.script);
            EXPECT_EQ(t.values, c.values);
            // In the browser the open, the save and the Save As each give the message. In the
            // other form it is the two loads and the one save.
            EXPECT_THAT(t.messages, ElementsAre(d.word, d.word, d.word));
            // The header on disk still has the title "four". A header written before the data was
            // checked would show here.
            EXPECT_EQ(read_bytes("short.##h"), header);
            EXPECT_EQ(std::filesystem::exists("short.##d") ? read_bytes("short.##d") : "", data);
            EXPECT_FALSE(std::filesystem::exists("copy.##h"));
        }
    }
}

/// What another program saves as x while a header editor has it open: 40 x 40 cells where x held 30 x 30.
const Rows their_cells = numbered(40, 1000);
void they_save_x() {
    // A program of its own, with no windows of this one's: the copy of a window system in a forked child may hang.
    User no_windows;
    const UserScope scope(no_windows);
    write_dataset("x", their_cells, {.title = "theirs"});
}

// Has to begin with the one-letter name of the dataset, because the test of x.kov replaces the
// first character by its own name.
const std::string saved_meanwhile =
    "x was saved by another program after it was opened here; open it again to edit its header.";
const std::string browse_x = "command Describedatasetheader1Click\nchoose x.##h\nclick OpenBtn\n";
const std::string retitle_x = "set Title = edited\nclick SaveBtn";

/// The other program's save, and where a header save lets it in: a seam is a plain function.
std::unique_ptr<HeldSave> their_save;
// The first counts calls of a reading seam and has to be set to 0 before a script plays. The
// second says at which of them the other save is let in.
int reading_calls = 0, let_in_at_reading = 0;
// True when the other save ended without having to wait for this program, false when it stopped at
// a dataset held here.
bool landed_at_once = false;

/// Starts the other program's save and returns once it has ended, or waits for a hold of this program's. It starts
/// while this program holds nothing, as a program of its own would know nothing of its holds.
void let_them_save() {
    // The first list names commit steps to stop at, here none. The last names the reading step at
    // which the save looks at another program's hold, so it stops only if there is one. await_hold
    // then returns true, and false if the save has ended.
    their_save = std::make_unique<HeldSave>(std::initializer_list<int>{}, they_save_x, std::initializer_list<int>{2});
    landed_at_once = !their_save->await_hold();
}

/// Lets the other program's save go on from the first step of its commit, as let_them_save.
void let_them_go_on() {
    their_save->release();
    landed_at_once = !their_save->await_hold();
}

void let_in_while_reading(int step) {
    // Calls at other steps are not counted, as the step is tested first. With let_in_at_reading at
    // 2, the other save goes on at the second call of step 1.
    if (step == 1 && ++reading_calls == let_in_at_reading) let_them_go_on();
}

void release_them_at_first_look(int step) {
    // Releases the other save at the first look only. Later looks at step 2 are merely counted.
    if (step == 2 && reading_calls++ == 0) their_save->release();
}

// Gives each test a fresh x of 30 x 30 cells and helpers that run a second process against it.
// Tests with several cases rely on their_save being empty again before the next begins.
class HeaderSaveDuringSave : public CommandTest {
protected:
    HeaderSaveDuringSave() { write_x(); }

    // Called again between cases to undo what the last one saved, including the Save As target z.
    static void write_x() {
        Texts labels;
        for (int i = 1; i <= 30; ++i) labels.push_back(fmt::format("o{}", i));
        write_dataset("x", numbered(30, 0), {.rows = labels, .title = "x"});
        std::filesystem::remove("z.##h");
        std::filesystem::remove("z.##d");
    }

    /// Plays `script` while another program saves: `theirs` starts once something is seen, holds at `step` of its
    /// commit, if any, and goes on at this program's first look at what it holds, which must come.
    Transcript play_while_they_hold(const std::string& script, void (*theirs)(), int step = 0) {
        // The watch may fire many times while a script plays, but starts the other save once,
        // because their_save is set from then on. It also needs their_save to be empty before the
        // call.
        watch([=](Seen, std::string_view) {
            if (their_save) return;
            their_save = std::make_unique<HeldSave>(std::initializer_list<int>{step}, theirs);
            ASSERT_TRUE(their_save->await_hold());
        });
        reading_calls = 0;
        Transcript t;
        {
            // The seam is in place only while the script plays, so reads made by later checks do
            // not count or release anything.
            const ReadingSeam seam(release_them_at_first_look);
            t = play(script);
        }
        watch(nullptr);
        // Shows that the script did come upon the other program's hold. Without a look, the other
        // save would not have been released.
        EXPECT_GT(reading_calls, 0);
        return t;
    }

    /// The other program's save has ended, and `name` holds its cells, none cut, under the title given.
    static void expect_their_cells(const std::string& name, const std::string& title) {
        // Waits for the other save if there is one and empties their_save, so that the next case
        // can start its own. A second call for the same case only checks the files.
        if (their_save) {
            EXPECT_TRUE(std::exchange(their_save, nullptr)->finished());
        }
        const tsmat saved = read_dataset(name);
        EXPECT_EQ(saved.title, title);
        EXPECT_TRUE(has_cells(saved, their_cells));
        // The size is checked apart from the cells, as a file with surplus cells would still read
        // correctly: 1600 singles are 6400 bytes.
        EXPECT_EQ(std::filesystem::file_size(name + ".##d"), 1600 * sizeof(float));
        // Both saves have ended, so no hidden working file of either may remain.
        for (const auto& entry : std::filesystem::directory_iterator("."))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
};

// The form remembers the dataset as it was when opened. If it has changed by the time of the save,
// the edit is dropped with a message, whether it was meant for x itself or for the copy z.
TEST_F(HeaderSaveDuringSave, WritesNothingOverAnotherProgramsSaveSinceItsOpenAndSaysSo) {
    // The other program saves while the user looks at the form.
    const std::string describe_x = "command Describe1Click\nset FName = x\nset Title = edited\n";
    struct Case {
        std::string open, save, target;
    };
    const Case cases[] = {
        {browse_x, retitle_x, "x"},
        {browse_x, "set Title = edited\nchoose z\nclick SaveAsBtn", "z"},
        {describe_x, "ok", "x"},
        {describe_x, "choose z\nclick SaveAsBtn", "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        write_x();
        // Starts the other save at the first thing seen and returns when it has ended. Reading the
        // title in the script gives it such a moment between the open and the save.
        watch([](Seen, std::string_view) {
            if (!their_save) let_them_save();
        });
        const Transcript t = play(c.open + "get Title\n" + c.save);
        watch(nullptr);
        // An open form must hold nothing: the other save went through without waiting while the
        // user was looking.
        EXPECT_TRUE(landed_at_once);
        EXPECT_THAT(t.messages, ElementsAre(saved_meanwhile));
        expect_their_cells("x", "theirs");
        EXPECT_FALSE(std::filesystem::exists("z.##h"));
        // As the message says.
        EXPECT_THAT(play(c.open + c.save).messages, ElementsAre());
        // The same script on a newly opened x succeeds, and its title now stands over the other
        // program's cells.
        expect_their_cells(c.target, "edited");
    }
}

// The other save waits at the first step of its commit and is let go on at a chosen read of the
// header save. It either lands before x is opened or waits until the header save is done, and no
// mixture of the two may result.
TEST_F(HeaderSaveDuringSave, OfAnotherProgramAtEachStepOfAHeaderSaveGoesWholeBeforeItOrAfterIt) {
    struct Case {
        const char* step;
        int reading_call;
        /// Over a data file that holds more cells than x announces, which the header save leaves as they are.
        bool surplus;
        /// Whether the header save is over the other save, which landed before it read x under its hold.
        bool lands_first;
    };
    const Case cases[] = {
        {"its open", 1, false, true},
        {"its read under its hold", 2, false, false},
        {"its read under its hold, over more cells", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        if (c.surplus) {
            // The data file holds 930 cells where 30 x 30 = 900 are announced.
            write_reshaped_to_fewer("x", 30, 30, 1, 930);
        } else {
            write_x();
        }
        their_save =
            std::make_unique<HeldSave>(std::initializer_list<int>{1}, they_save_x, std::initializer_list<int>{2});
        ASSERT_TRUE(their_save->await_hold());
        reading_calls = 0;
        // Has to be set before the seam is installed, as the seam compares its count with it.
        let_in_at_reading = c.reading_call;
        Transcript t;
        {
            const ReadingSeam seam(let_in_while_reading);
            t = play(browse_x + retitle_x);
        }
        EXPECT_GE(reading_calls, c.reading_call);  // they were let in
        EXPECT_EQ(landed_at_once, c.lands_first);
        // No case may be refused: either the other save landed before the open, or it came after
        // this one was finished.
        EXPECT_THAT(t.messages, testing::Each(testing::Not(HasSubstr("another program"))));
        // Lets the other save finish if it was stopped at this program's hold, which is gone now
        // that the script has ended.
        their_save->release();
        // The title belongs to whichever save came last, while the cells are the other program's
        // in both orders.
        expect_their_cells("x", c.lands_first ? "edited" : "theirs");
    }
}

TEST_F(HeaderSaveDuringSave, WaitsForAnotherProgramsCommitAtEachStepAndThenWritesNothing) {
    // Steps at which the other program's marker is in place: before it keeps the former header aside, before the
    // first rename, between the two, and after both.
    for (const int step : {6, 2, 3, 4}) {
        SCOPED_TRACE(step);
        write_x();
        // The other commit stops at the step after the open. The header save looks at it, which
        // releases it, and then finds that x has changed since it was opened.
        const Transcript t = play_while_they_hold(browse_x + "get Title\n" + retitle_x, they_save_x, step);
        EXPECT_THAT(t.messages, ElementsAre(saved_meanwhile));
        expect_their_cells("x", "theirs");
    }
}

/// The same for a dataset in one file, x.kov.
void they_save_x_kov() {
    User no_windows;
    const UserScope scope(no_windows);
    write_dataset("x.kov", their_cells, {.title = "theirs"});
}

/// Another program's header save of x.kov, which holds it from its read to its commit, and holds here before writing.
void they_edit_x_kov() {
    // The hold lasts to the end of the function, so the write happens under the same hold that was
    // taken before the stop. Releasing it earlier would let another save in between.
    const PairHold hold(look_to_save("x.kov"));
    hold_here();
    they_save_x_kov();
}

TEST_F(HeaderSaveDuringSave, OfADatasetInOneFileHoldsItFromItsReadToItsCommit) {
    const std::string browse = "command Describedatasetheader1Click\nchoose x.kov\nclick OpenBtn\n";
    const auto expect_theirs = [](const std::string& title) {
        const tsmat saved = read_dataset("x.kov");
        EXPECT_EQ(saved.title, title);
        EXPECT_TRUE(has_cells(saved, their_cells));
    };
    {
        SCOPED_TRACE("another program's save during the header save's hold waits for it");
        write_dataset("x.kov", numbered(30, 0), {.title = "x"});
        // It starts while this program holds nothing, and holds until the hold is taken here.
        HeldSave theirs({},
                        [] {
                            hold_here();
                            they_save_x_kov();
                        },
                        {2});
        ASSERT_TRUE(theirs.await_hold());
        {
            const PairHold held(look_to_save("x.kov"));  // as the header save holds it, from its read to its commit
            theirs.release();
            ASSERT_TRUE(theirs.await_hold());  // at its look at the hold
            // A hold taken by this program does not stop its own header save, which succeeds while
            // the other program waits.
            EXPECT_THAT(play(browse + retitle_x).messages, ElementsAre());
            EXPECT_EQ(read_dataset("x.kov").title, "edited");
        }
        // Comes after the inner block on purpose: the hold has to be given up before the other
        // save can finish.
        theirs.release();
        EXPECT_TRUE(theirs.finished());
        // The other save lands last and replaces the title just edited, as a whole save that came
        // second should.
        expect_theirs("theirs");
    }
    {
        SCOPED_TRACE("the header save waits for another program's hold, then writes nothing over its save");
        write_dataset("x.kov", numbered(30, 0), {.title = "x"});
        // No commit step is given, because they_edit_x_kov stops by itself while it holds the file
        // and has not yet written.
        const Transcript t = play_while_they_hold(browse + "get Title\n" + retitle_x, they_edit_x_kov);
        // Drops the leading x of the shared message and puts the full file name in its place.
        EXPECT_THAT(t.messages, ElementsAre("x.kov" + saved_meanwhile.substr(1)));
        // Emptied here because their_save is a global and would otherwise outlast the test.
        EXPECT_TRUE(std::exchange(their_save, nullptr)->finished());
        expect_theirs("theirs");
    }
}

}  // namespace
}  // namespace kovalt::test
