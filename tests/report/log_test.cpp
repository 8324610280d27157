/*
 * Writes small logs in both styles, logfile and tlogfile, and compares the files they leave with
 * exact text or bytes. A test makes a log, which takes its number from log_counter, fills it, then
 * closes or browses it; browsing adds its path to seen.logs, from which the test reads the file
 * back. The counter and settings are shared by all logs, so a test that needs a certain number or
 * the append mode sets them before it makes the log.
 */
#include "report/log.h"

#include "base/strings.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "report/log_files.h"
#include "support/logs.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

// The clock is not fixed, so only the shape of the stamp is matched, such as "05 Mar 24 13:07:59";
// the last eight characters are the time with its colons.
const std::string stamp = "[0-9]{2} [A-Z][a-z]{2} [0-9]{2} [0-9:]{8}";

// Sets the counter to zero before and after each test, so that the first log made in a test is
// number 1 whatever ran before it.
class Logs : public Sandbox {
protected:
    Logs() { log_counter = 0; }
    ~Logs() override { log_counter = 0; }

    // Reads the first log shown. If none was shown, at(0) throws, so the test fails instead of
    // passing on an empty text.
    std::string shown() const { return read_log_body(seen.logs.at(0)); }
};

TEST_F(Logs, OlderStyleIsUtf8WithOneClosingBlock) {
    {
        logfile log("Zoë's ties", "The end");
        log.put("body");
        // The log is browsed inside the block and destroyed at its end. The single path in
        // seen.logs and the single closing block show that the destructor neither shows nor closes
        // it a second time.
        log.browse();
    }
    ASSERT_THAT(seen.logs, ElementsAre(EndsWith("/kovaltlog1.txt")));
    // The file starts with the UTF-8 byte order mark and has CR LF line ends; read_log gives the
    // text without either. Capitals are made of the plain letters only, so the ë stays small.
    EXPECT_THAT(read_bytes(seen.logs[0]), StartsWith("\xEF\xBB\xBFZOë'S TIES\r\n"));
    EXPECT_THAT(read_log(seen.logs[0]),
                MatchesRegex("ZOë'S TIES\n-{80}\n\nbody\n\n-{40}\nRunning time:  00:00:[0-9]{2}\n"
                             "Output generated:  " +
                             stamp + "\nThe end\n\n"));
}

TEST_F(Logs, NewerStyleIsUtf16AndHasAFooterOnlyOnRequest) {
    tlogfile("a").browse();
    // The literal is split because the A would otherwise be read as one more hex digit of \xFE.
    // The length of 8, two bytes of mark and three characters of two bytes, is given because the
    // text holds zero bytes.
    EXPECT_THAT(read_bytes(seen.logs[0]), StartsWith(std::string("\xFF\xFE"
                                                                 "A\0\r\0\n\0",
                                                                 8)));
    // The pattern leaves out 00 seconds: a log closed at once still reports a running time of at
    // least one second.
    EXPECT_THAT(read_log(seen.logs[0]),
                MatchesRegex("A\n-{80}\n\n\n-{41}\nRunning time: 00:00:(0[1-9]|[1-5].) seconds.\n"
                             "Output generated: " +
                             stamp + "\n"));
    // The newer style keeps a footer as given and replaces only standard_footer; the older style
    // puts the standard one in place of both "Kovalt" and an empty text.
    EXPECT_THAT(tlogfile("a", standard_footer).footer, StartsWith("KOVALT "));
    EXPECT_EQ(tlogfile("a", "Kovalt").footer, "Kovalt");
    EXPECT_THAT(logfile("a", "Kovalt").footer, StartsWith("KOVALT "));
    EXPECT_THAT(logfile("a", "").footer, StartsWith("KOVALT "));
}

TEST_F(Logs, LabelLinesDifferByStyle) {
    // Takes a temporary of either style, writes the same lines with a label column of six places
    // and gives back the body. The log must be closed before its file is read.
    const auto lines_of = [](Log&& log) {
        log.pwidth = 6;
        // Padding counts letters, not bytes: "Año" is three letters in four bytes and gets three
        // blanks in the older style, or a colon and two blanks in the newer. A label that already
        // ends in a colon gets no second one.
        log.putstr("Año", "x");
        log.putstr("On:", true);
        log.putstr("Five:", 12);
        // This label fills the six places exactly: the older style still has a blank before 0.125,
        // the newer none. The longer label after it runs straight into its value in both.
        log.putstr("Just6:", 0.125, -3);
        log.putstr("Longer:", "x");
        log.putstr("None", "");
        log.putlist("In", {"a", "b"});
        log.putfloat("R", 0.5, 5, 2);
        log.closelog();
        return read_log_body(log.path());
    };
    EXPECT_EQ(lines_of(logfile("t")),
              "Año   x\nOn:   YES\nFive: 12\nJust6: 0.125\nLonger:x\nNone  \nIn    a\n      b\nR      0.50\n");
    EXPECT_EQ(lines_of(tlogfile("t")),
              "Año:  x\nOn:   YES\nFive: 12\nJust6:0.125\nLonger:x\nNone\nIn:   a\n      b\nR      0.50\n");
}

TEST_F(Logs, DatasetLinesShowNameAndFullPath) {
    tlogfile log("t");
    // The quotes and the extension go and the backslash becomes a slash, so the name is "net" and
    // the path ends in "/sub/net". In the next call the dot belongs to a folder, and nothing is
    // cut off there.
    log.putfn("Input", "\"sub\\net.##h\"");
    log.putfn("  ", "/v1.2/other");
    log.browse();
    EXPECT_EQ(shown(), PadRight("Input:", 40) + "net (" + current_folder() + "/sub/net)\n  /v1.2/other\n");
}

TEST_F(Logs, OnlyTheOlderStyleWrapsItsNumbers) {
    // The older style goes from 99 to 100, the newer on to 101, and the next older log, being past
    // 100, starts again at 1.
    log_counter = 99;
    EXPECT_THAT(logfile("t").path(), EndsWith("log100.txt"));
    EXPECT_THAT(tlogfile("t").path(), EndsWith("log101.txt"));
    EXPECT_THAT(logfile("t").path(), EndsWith("log1.txt"));
}

TEST_F(Logs, AppendModeKeepsTheEarlierLogButNotForTheTranscript) {
    logfile("old").closelog();
    const std::string old = read_bytes(log_path(1));
    // From 100 the next older log wraps to number 1, the file that the first log wrote. Append
    // mode keeps those bytes and puts the new log, with its own byte order mark, behind them.
    log_counter = 100;
    settings.output_mode = OutputMode::append;
    logfile("t", "end").browse();
    EXPECT_THAT(read_bytes(log_path(1)), StartsWith(old + "\xEF\xBB\xBFT\r\n"));
    EXPECT_THAT(read_bytes(log_path(1)), EndsWith("end\r\n" + DashLine(40) + "\r\n\r\n"));

    // The transcript takes number 1 again from a count of 7 and, although append mode is still on,
    // holds none of the earlier text. Without addclosing the closing block stays out of the lines
    // compared.
    log_counter = 7;
    AlgebraLog log;
    log.addclosing = false;
    log.note("é");
    EXPECT_THAT(log.algebra_browse(), ElementsAre("", "Note: é", ""));
    EXPECT_EQ(log_counter, 1);
}

TEST_F(Logs, AppendingToANewerLogLeavesBothReadable) {
    tlogfile("Zoë").closelog();
    // Gives the second log number 1 again, so a log of the UTF-8 style is added to a file in
    // UTF-16. Both titles must come out of one reading of that file.
    log_counter = 0;
    settings.output_mode = OutputMode::append;
    logfile("second").browse();
    EXPECT_THAT(read_lines(log_path(1)), testing::IsSupersetOf({"ZOë", "SECOND"}));
}

TEST_F(Logs, ReportTurnsARefusalIntoALine) {
    tlogfile log("t");
    // A Refusal ends the work, makes report return false and becomes a line of the log. The log is
    // shown without a call of browse, and no message box appears.
    EXPECT_FALSE(log.report([] { throw Refusal("ERROR: No ties."); }));
    EXPECT_EQ(shown(), "ERROR: No ties.\n");
    EXPECT_THAT(seen.messages, IsEmpty());
}

TEST_F(Logs, AFailedSaveIsAMessageAndNeverSaidToBeSaved) {
    struct {
        void save(const std::string& name) {
            if (name == "bad") throw FileError("Cannot write bad.");
        }
    } data;
    logfile log("t");
    // The line "Saved as" is written after the save has returned, so the one that throws leaves no
    // line. Its text goes to a message instead, while the first line stays in the log.
    EXPECT_FALSE(log.report([&] {
        log.save(data, "good", "Saved as ");
        log.save(data, "bad", "Saved as ");
    }));
    EXPECT_EQ(shown(), "Saved as good\n");
    EXPECT_THAT(seen.messages, ElementsAre("Cannot write bad."));
}

TEST_F(Logs, OtherFailuresPassOnAndShowTheLogOnlyOnRequest) {
    const auto fail = [] { throw Error("no"); };
    EXPECT_THROW(tlogfile("t").report(fail), Error);
    // Stopped does not show the log even when that is asked for. The two logs counted at the end
    // come from the Error with AfterFailure::show and from the work that succeeded.
    EXPECT_THROW(tlogfile("t").report([] { throw Stopped(); }, AfterFailure::show), Stopped);
    EXPECT_THAT(seen.logs, IsEmpty());
    EXPECT_THROW(tlogfile("t").report(fail, AfterFailure::show), Error);
    EXPECT_TRUE(tlogfile("t").report([] {}));
    EXPECT_EQ(seen.logs.size(), 2u);
}

TEST_F(Logs, AnUnwritableLogIsAnErrorButNeverFromTheDestructor) {
    {
        logfile log("t");
        // With a file in the place of the folder, the log cannot be written when the block ends.
        // An exception leaving the destructor would end the program, so getting past the brace is
        // itself the test.
        std::filesystem::remove_all(settings.ScratchPath);
        write_bytes(settings.ScratchPath, "a file where the folder was");
    }
    EXPECT_THROW(tlogfile("t").browse(), FileError);
    EXPECT_THAT(seen.logs, IsEmpty());
}

TEST_F(Logs, MakeTheirFolderAgainWhenItWasRemoved) {
    std::filesystem::remove_all(settings.ScratchPath);
    tlogfile("t").browse();
    EXPECT_THAT(seen.logs, ElementsAre(log_path(1)));
}

TEST_F(Logs, CopyingNeverLosesTheTargetOrTheLog) {
    write_bytes("kept.txt", "mine");
    EXPECT_THROW(copy_log(1, "kept.txt", OutputMode::overwrite), FileError);
    // The empty file that a number comes with is no log yet.
    ASSERT_EQ(take_log_number(1), 1);
    EXPECT_THROW(copy_log(1, "kept.txt", OutputMode::overwrite), FileError);
    EXPECT_EQ(read_bytes("kept.txt"), "mine");
    tlogfile("log").closelog();
    const std::string log = read_bytes(log_path(1));
    // Copying a log onto itself must not empty it. Its bytes were read beforehand, so the last
    // comparison would show a loss; it also shows that a line end is added after "mine", which had
    // none.
    copy_log(1, log_path(1), OutputMode::overwrite);
    copy_log(1, "kept.txt", OutputMode::append);
    EXPECT_EQ(read_bytes("kept.txt"), "mine\r\n" + log);
}

}  // namespace
}  // namespace kovalt::test

namespace kovalt::test {
namespace {

TEST_F(Logs, TheLineAfterASaveNamesTheDatasetAsAsked) {
    struct {
        void save(const std::string&) {}
    } data;
    tlogfile log("t");
    log.pwidth = 8;
    // The four calls give the four forms: the text followed by the name, a label padded to the
    // eight places of pwidth, the same with the full path, and no line at all for an empty text.
    log.save(data, "net", "Saved as dataset ");
    log.save(data, "net", "Kept:", SavedAs::name_column);
    log.save(data, "net", "Copy:", SavedAs::path_column);
    log.save(data, "net", "");
    log.browse();
    EXPECT_EQ(shown(), "Saved as dataset net\nKept:   net\nCopy:   net (" + current_folder() + "/net)\n");
}

}  // namespace
}  // namespace kovalt::test
