/*
 * Checks the commands around text: the list of earlier logs, copying and appending the latest log,
 * the word counter, the editor, help and a few small forms. Most tests play a script through the
 * command driver and look at the transcript and the files. The logs are numbered files in the
 * scratch folder, and several tests turn on who owns a number, since another program may hold one
 * and a failed log uses one up. The desktop test replaces the driver's desktop and the PATH to
 * watch the real way of opening documents.
 */
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include "base/settings.h"
#include "base/startup.h"
#include "driver/command_test.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/scratch_names.h"
#include "report/log.h"
#include "report/log_files.h"
#include "shell/commands.h"
#include "shell/text_editor.h"
#include "support/datasets.h"
#include "support/file_size_limit.h"
#include "support/held_save.h"
#include "support/logs.h"
#include "ui/desktop.h"

namespace kovalt::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

using TextTools = CommandTest;

// In a fresh run these get the numbers 1 to 3 in this order, which the tests rely on when they ask
// for log_path(2) or log_path(3).
void write_three_logs() {
    tlogfile("First").browse();
    logfile("Second").browse();
    logfile("Third").browse();
}

TEST_F(TextTools, TheLogListSkipsALostLogAndOpensTheOneClicked) {
    play(write_three_logs, "");
    remove_file(log_path(2));
    // Rows count from 0 and the newest log comes first. With log 2 gone, row 0 is the third and
    // row 1 the first, so "#1" gives "1 - FIRST". Choosing a row, by number or by text, opens its
    // log.
    const Transcript t =
        play("command OpenPreviousLogFile1Click\nset ListBox1 = #1\nget ListBox1\nset ListBox1 = 3 - THIRD");
    EXPECT_THAT(t.values, ElementsAre("1 - FIRST"));
    EXPECT_THAT(t.logs, ElementsAre(StartsWith("FIRST"), StartsWith("THIRD")));
}

TEST_F(TextTools, TheLatestLogIsCopiedOrAppended) {
    write_bytes("all.txt", "notes");
    EXPECT_THAT(play("command CopyLogFile1Click\nset OutputFn = all.txt\nok").messages,
                ElementsAre("ERROR: No output log found."));

    // The append is given no file name: it takes all.txt, which the failed copy before it had been
    // given. That copy left the file alone, as the "notes" below show.
    play(write_three_logs, "command Append1Click\nok\ncommand CopyLogFile1Click\nset OutputFn = one.txt\nok");
    const std::string third = read_bytes(log_path(3));
    EXPECT_EQ(read_bytes("all.txt"), "notes\r\n" + third);
    EXPECT_EQ(read_bytes("one.txt"), third);
    // Copying and appending write no log of their own, so the counter stays at the third.
    EXPECT_EQ(log_counter, 3);
}

TEST_F(TextTools, ALogThatCouldNotBeWrittenIsNeitherListedNorCopied) {
    write_dataset("net", {{0, 1}, {1, 0}});
    write_bytes("report.txt", "my report");
    const std::string display = "command Display1Click\nset DispDSFilename = net\nok";
    const std::string list = "command OpenPreviousLogFile1Click\nset ListBox1 = #0\nget ListBox1";
    const std::string copy = "command CopyLogFile1Click\nset OutputFn = report.txt\nok";
    Transcript failed;
    {
        // Room for the scratch record and the empty file that comes with a log's number, but not for the log.
        const FileSizeLimit nearly_full(64);
        // Played inside the block, so the size limit is gone again before the checks and the later
        // commands write their files.
        failed = play(display);
    }
    EXPECT_THAT(failed.messages, ElementsAre(AllOf(StartsWith("Unable to write file "), HasSubstr("kovaltlog1.txt"))));
    EXPECT_THAT(failed.logs, IsEmpty());
    // The empty file that reserved the number is removed, or the list would offer a log with
    // nothing in it.
    EXPECT_FALSE(file_exists(log_path(1)));
    EXPECT_THAT(obstacle(list), HasSubstr("there is no item"));
    EXPECT_THAT(play(copy).messages, ElementsAre("ERROR: No output log found."));
    EXPECT_EQ(read_bytes("report.txt"), "my report");

    // The next log is one again.
    EXPECT_THAT(play(display).logs, ElementsAre(StartsWith("DISPLAY")));
    // Number 1 was used up by the failed log and is not given out again.
    EXPECT_THAT(play(list).values, ElementsAre(StartsWith("2 - ")));
    play(copy);
    EXPECT_EQ(read_bytes("report.txt"), read_bytes(log_path(2)));
}

TEST_F(TextTools, AnotherProgramsLogIsNeitherShownNorListedNorCopiedNorRemoved) {
    // The child writes log 1 and then holds before end_scratch_names(), so its log is there,
    // closed and readable, while this program works in the same folder.
    HeldSave other({}, [] {
        tlogfile log("Other's report");
        log.put("other's lines");
        log.closelog();
        hold_here();
        end_scratch_names();
    });
    ASSERT_TRUE(other.await_hold());
    write_dataset("office", network(3, {{1, 2}, {2, 3}}));
    const Transcript t = play("command Degree2Click\nset InputFn = office\nok");
    EXPECT_THAT(t.log(), HasSubstr("office ("));
    // This program's first log gets number 2, because the other one has taken 1.
    ASSERT_THAT(read_log(log_path(2)), HasSubstr("office ("));
    const std::string ours = read_bytes(log_path(2));

    const std::string list = "command OpenPreviousLogFile1Click\nset ListBox1 = #0\nget ListBox1";
    EXPECT_THAT(play(list).values, ElementsAre(StartsWith("2 - ")));
    // The list has a single row, so asking for a second must fail.
    EXPECT_THAT(obstacle(list + "\nset ListBox1 = #1"), Not(IsEmpty()));
    play("command CopyLogFile1Click\nset OutputFn = copy.txt\nok");
    EXPECT_EQ(read_bytes("copy.txt"), ours);

    // The other program ends first, and this one's report stays until this one ends.
    other.release();
    ASSERT_TRUE(other.finished());
    // The child's end removes its own log and leaves this program's alone. The restart below does
    // the same for log 2.
    EXPECT_FALSE(file_exists(log_path(1)));
    EXPECT_EQ(read_bytes(log_path(2)), ours);
    restart();
    EXPECT_FALSE(file_exists(log_path(2)));
}

TEST_F(TextTools, TheDescriberCountsTheWordsOfEachLine) {
    // Spaces and commas both separate words, and a quoted phrase counts as one: 3 + 3 + 1 = 7
    // words in 3 lines, or 7 / 3 = 2.33 a line. The last line counts although no line end follows
    // it.
    write_bytes("words.txt", "a b c\r\n1,2,3\n\"one word\"");
    write_bytes("empty.txt", "");
    const Transcript t = play(R"(
        command DescribeTextFile1Click
        set Inputfn = words.txt
        ok
        set Inputfn = absent.txt
        ok
        get vl
        set Inputfn = empty.txt
        ok
        get vl)");
    // The first reading of `vl` comes after the absent file was tried, so a failure leaves the
    // earlier counts standing.
    EXPECT_THAT(t.values,
                ElementsAre("1=3|2=3|3=1|Rows=3|Columns=2.33333333333333|Words=7", "Rows=0|Columns=0|Words=0"));
    EXPECT_EQ(t.messages.size(), 1u);
}

TEST_F(TextTools, TheEditorDropsNoTextUnasked) {
    // Cancel at New keeps the text, which Save then writes under the chosen name with .txt added.
    // The failed Save As must not change the name that the editor holds: on Exit the question
    // comes again, and the text goes to notes.txt.
    const Transcript t = play(open_text_editor, R"(
        set Output = one|two
        answer Cancel
        click New
        choose notes
        click Save
        set Output = three
        choose no/where.log
        click Save As ...
        click Exit)");
    EXPECT_THAT(t.messages,
                ElementsAre("File modified. Save changes?", "Error saving file.", "File modified. Save changes?"));
    EXPECT_EQ(read_bytes("notes.txt"), "three");
    EXPECT_THAT(play(open_text_editor, "choose notes.txt\nclick Open\nget Output").values, ElementsAre("three"));
}

TEST_F(TextTools, HelpLeadsToOurOwnDocumentsAndShowsTheSettingsFile) {
    write_bytes(IniFileName(), "[General]\r\nDecimals=2\r\n");
    const Transcript t = play(R"(
        command Tutorial1Click
        command Technicalsupport1Click
        click Documents
        command About1Click
        get Memo1)");
    EXPECT_THAT(t.launches, ElementsAre(EndsWith("/README.md"), EndsWith("/docs")));
    EXPECT_THAT(t.values, ElementsAre("[General]|Decimals=2"));
}

/// The desktop that people get, which notes its messages in place of showing them.
struct NotingDesktop final : ui::Desktop {
    Answer message(MessageKind, std::string_view text, Buttons) override {
        messages.emplace_back(text);
        return Answer::ok;
    }

    std::vector<std::string> messages;
};

// Leaves out hidden windows and main windows. Sorted, because Qt promises no order for its
// top-level widgets.
std::vector<std::string> shown_windows() {
    std::vector<std::string> captions;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->inherits("QMainWindow"))
            captions.push_back(window->windowTitle().toStdString());
    }
    std::ranges::sort(captions);
    return captions;
}

/// Makes PATH lead to this opener of the desktop alone for its lifetime.
class FakeOpener {
public:
    // PATH is replaced and not extended, so a real opener on the machine cannot be found. The
    // script runs nevertheless, as /bin/sh is named in full and the rest is built into the shell.
    explicit FakeOpener(std::string_view script) {
        EXPECT_TRUE(create_folders("opener"));
        write_bytes("opener/xdg-open", script);
        std::filesystem::permissions("opener/xdg-open", std::filesystem::perms::owner_all);
        setenv("PATH", absolute_path("opener").c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", path_.c_str(), 1); }

private:
    // Initialised before the constructor's body runs, so it holds the PATH from before the change.
    const std::string path_ = std::getenv("PATH");
};

TEST_F(TextTools, WhatTheDesktopCannotOpenOpensInOurViewerAndAFailureIsSaid) {
    NotingDesktop desktop;
    write_bytes("good.chm", "");
    write_bytes("bad.chm", "");
    {
        // An opener that knows only the good help file, and says so by its exit status.
        const FakeOpener opener(
            "#!/bin/sh\ncase \"$1\" in *good.chm) exit 0;; esac\necho \"no way to open $1\" >&2\nexit 4\n");
        settings.HelpFile = "good.chm";
        ShowHelpTopics();
        OpenReadme();
        OpenDocumentation();
        settings.HelpFile = "bad.chm";
        ShowHelpTopics();
        // The opener's exit status arrives later, through Qt's events, so they are processed until
        // the message comes. The 60 seconds only keep a failure from hanging the test.
        for (const Stopwatch watch; desktop.messages.empty() && watch.seconds() < 60;) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    // A help file has no viewer here to fall back on, so its failure is told, while the text
    // documents open in windows and bring no message.
    EXPECT_THAT(desktop.messages, ElementsAre("Unable to open " + absolute_path("bad.chm")));
    EXPECT_THAT(shown_windows(),
                ElementsAre(EndsWith("/README.md"), EndsWith("/docs/architecture.md"), EndsWith("/docs/driver.md")));
    // Closed so that the last check sees only what the second part opens.
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();

    // With no opener at all, at once.
    const FakeOpener missing("");
    // Leaves PATH leading to an empty folder, so starting the opener fails outright. No events are
    // processed before the check: the window has to be there when OpenReadme() returns.
    std::filesystem::remove("opener/xdg-open");
    OpenReadme();
    EXPECT_THAT(shown_windows(), ElementsAre(EndsWith("/README.md")));
}

TEST_F(TextTools, TheDevelopersFormsWork) {
    // 2.126 has a third decimal to show that the grid rounds, to 2.13, and does not cut off.
    write_dataset("pair", {{1, 2.126}, {3, 4}});
    const Transcript t = play(R"(
        command ester1Click
        choose pair.##h
        click Open
        get grid1
        command SpeedButton2Click
        set Edit1 = Łódź
        click Button1
        get Label2
        get Edit2)");
    EXPECT_THAT(t.values, ElementsAre("1.00\t2.13|3.00\t4.00", "8", "Łódź"));
    EXPECT_THAT(play(ShowTeamPicker, "ok\nok\nget Memo1").values, ElementsAre(testing::MatchesRegex("[1-5]\\|[1-5]")));
    EXPECT_THAT(play(ShowTextDisplay, "choose pair.##h\nclick Open\nget NamePanel").values, ElementsAre("pair"));
}

}  // namespace
}  // namespace kovalt::test
