#include <algorithm>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "driver/command_test.h"
#include "platform/file.h"
#include "platform/pair_commit.h"
#include "storage/dataset_names.h"
#include "storage/ufile.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class HeaderBrowser : public CommandTest {
protected:
    HeaderBrowser() {
        write_stack("net", {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}},
                    {.rows = {"ann", "bob"}, .matrices = {"work", "play"}, .title = "Office"});
        write_dataset("other", {{0}}, {.matrices = {"only"}});
    }

    Transcript open(const std::string& script) {
        return play("command Describedatasetheader1Click\nchoose net.##h\nclick OpenBtn\n" + script);
    }
};

TEST_F(HeaderBrowser, ShowsAHeaderAndRewritesItInPlace) {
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
    EXPECT_EQ(texts_of(net.mdvn), (Texts{"work", "play"}));
    EXPECT_EQ(read_stack("net"), (std::vector<Rows>{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}));
}

TEST_F(HeaderBrowser, SavesACopyWithTheDataAndNothingWhenCancelled) {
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
    EXPECT_EQ(texts_of(read_dataset("net").cdvn), (Texts{"ann", "bob"}));
}

int kill_at_call = 0;

/// The cells of a made-up n x n dataset, each different.
Rows numbered(int n, double offset) {
    Rows rows(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) rows[i][j] = offset + i * n + j;
    }
    return rows;
}

TEST_F(HeaderBrowser, SavesAsOverAnotherDatasetWhichAKillAtAnyStepLeavesAsItWasOrAsTheEditedCopy) {
    Texts names;
    for (int i = 1; i <= 12; ++i) names.push_back(fmt::format("r{}", i));
    const Rows val_cells = numbered(12, 0), x_cells = numbered(7, 500);
    // Whether x was found edited after a kill at each call of the commit's steps, until one the save never reached.
    std::vector<bool> edited;
    for (kill_at_call = 1;; ++kill_at_call) {
        SCOPED_TRACE(kill_at_call);
        for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry);
        write_dataset("val", val_cells, {.rows = names, .title = "val"});
        write_dataset("x", x_cells, {.title = "x"});
        const pid_t child = fork();
        if (child == 0) {
            commit_pair_seam = [](int) {
                if (--kill_at_call == 0) _exit(0);
            };
            open("choose val.##h\nclick OpenBtn\nset RowLabelsBox = off\nchoose x.##h\nclick SaveAsBtn");
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const tsmat x = read_dataset("x");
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
        if (WEXITSTATUS(status) == 1) break;
    }
    // Once the edited copy stands, it stays.
    EXPECT_TRUE(std::ranges::is_sorted(edited));
    EXPECT_TRUE(edited.back());
    EXPECT_FALSE(edited.front());
}

TEST_F(HeaderBrowser, CopiesLabelsFromAnotherDatasetUnlessCancelled) {
    const Transcript t = open(R"(
        choose other.##h
        click MatCopyBtn
        get MatLabels
        click RowCopyBtn
        get RowLabels)");
    EXPECT_THAT(t.values, ElementsAre("only", "ann|bob"));
}

TEST_F(HeaderBrowser, RefusesWhatItCannotOpenOrWrite) {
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

TEST_F(HeaderBrowser, OpensADatasetWhoseDataFileHoldsMoreAndSavesOnlyTheCellsItAnnounces) {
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
    EXPECT_EQ(read_bytes("fewer.##d"), stored<float>({1, 2, 3, 4, 5, 6}));
}

TEST_F(HeaderBrowser, ASaveInALaterShowingWarnsOnceOfTheCellsItLeavesOut) {
    // The form keeps its dataset when it is closed, and reads it again unheard when it comes back.
    const std::string warning =
        "The data file fewer.##d holds more than the 2 x 3 x 1 cells that fewer.##h announces; only those are read.";
    const std::string opened = "command Describedatasetheader1Click\nchoose fewer.##h\nclick OpenBtn\nok\n";
    const std::string six = stored<float>({1, 2, 3, 4, 5, 6}), nine = six + stored<float>({7, 8, 9});
    struct Case {
        std::string script, copy;
    };
    const Case cases[] = {
        {"command Describedatasetheader1Click\nset Title = again\nclick SaveBtn", ""},
        {"command Describedatasetheader1Click\nchoose copy\nclick SaveAsBtn", "copy"},
    };
    for (const auto& [script, copy] : cases) {
        SCOPED_TRACE(script);
        write_reshaped_to_fewer("fewer", 2, 3, 1, 9);
        EXPECT_THAT(play(opened).messages, ElementsAre(warning));
        EXPECT_THAT(play(script + "\nok").messages, ElementsAre(warning));
        EXPECT_EQ(read_bytes("fewer.##d"), copy.empty() ? six : nine);
        if (!copy.empty()) {
            EXPECT_EQ(read_bytes(copy + ".##d"), six);
        }
    }
}

class DescribeDataset : public CommandTest {
protected:
    DescribeDataset() {
        write_dataset("five", {{1}, {2}, {3}, {4}, {5}}, {.rows = {"a", "b", "c", "d", "e"}, .columns = {"x"}});
    }
};

TEST_F(DescribeDataset, WritesTheLabelsThatFitAndWarnsOfOthers) {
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
    EXPECT_EQ(texts_of(five.rdvn), (Texts{"p", "q", "r", "s", "t"}));
    EXPECT_FALSE(five.cdvn.hasval());
    EXPECT_EQ(ufile("five").header().version, 6000);

    t = play("command Describe1Click\nset FName = five\nset Dim2Labels = z|y|x\nok");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("row labels")));
    EXPECT_EQ(texts_of(read_dataset("five").rdvn), (Texts{"p", "q", "r", "s", "t"}));
}

TEST_F(DescribeDataset, ADimensionWithLabelsIsEditableWhateverCameBefore) {
    write_dataset("plain", {{1, 2}});
    write_dataset("named", {{1, 2}}, {.columns = {"u", "v"}});
    play("command Describe1Click\nset FName = plain\nset Title = plain and simple\nok");
    const Transcript t = play("command Describe1Click\nset FName = named\nget Labels1\nok");
    EXPECT_THAT(t.values, ElementsAre("TRUE"));
    EXPECT_EQ(texts_of(read_dataset("named").cdvn), (Texts{"u", "v"}));
    EXPECT_EQ(read_dataset("plain").title, "plain and simple");
}

TEST_F(DescribeDataset, SavesAsAnotherDatasetHeaderAndDataTogether) {
    write_dataset("old", {{9, 9}, {9, 9}});
    write_file("labels.txt", "k\nl\nm\nn\no\n");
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

    play("command Describe1Click\nset FName = five\nset Title = never\nclick SaveAsBtn\ncancel");
    EXPECT_EQ(read_dataset("five").title, "");
}

TEST_F(DescribeDataset, EachRunThatSavesWarnsOnceOfTheCellsItLeavesOutAndFillingInSaysNothing) {
    const std::string warning =
        "The data file net.##d holds more than the 4 x 4 x 1 cells that net.##h announces; only those are read.";
    std::string sixteen;
    for (int cell = 1; cell <= 16; ++cell) sixteen += stored({static_cast<float>(cell)});
    const std::string eighteen = sixteen + stored<float>({17, 18});
    struct Case {
        std::string steps;
        std::vector<std::string> seen;
        std::string net, copy;
    };
    const Case cases[] = {
        {"ok", {"Header saved: net", warning}, sixteen, ""},
        {"choose copy\nclick SaveAsBtn",
         {warning, "Header and data saved: copy", "Header saved: copy"},
         eighteen,
         sixteen},
        // The Open button reads the dataset in the showing, and the run that follows reads it again.
        {"click OpenBtn\nok", {warning, "Header saved: net", warning}, sixteen, ""},
        {"set Title = never\ncancel", {}, eighteen, ""},
        // No name is picked to save as.
        {"click SaveAsBtn", {}, eighteen, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        write_reshaped_to_fewer("net", 4, 4, 1, 18);
        std::filesystem::remove("copy.##h");
        std::filesystem::remove("copy.##d");
        const Transcript t = play("command Describe1Click\nset FName = net\n" + c.steps);
        std::string seen;
        for (const std::string& line : c.seen)
            seen += (line.starts_with("Header") ? "[memo] " : "[message] ") + line + "\n";
        EXPECT_EQ(t.text, seen);
        EXPECT_EQ(read_bytes("net.##d"), c.net);
        EXPECT_EQ(std::filesystem::exists("copy.##d") ? read_bytes("copy.##d") : "", c.copy);
    }
}

}  // namespace
}  // namespace kovalt::test
