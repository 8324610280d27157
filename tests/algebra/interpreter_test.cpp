/*
 * Types lines, nested calls, batch files and file loops, and checks both what they save and what
 * they say. The result of an inner call passes to the outer one through a temporary dataset,
 * temp#1 and so on, in the scratch folder. The first tests therefore also look for temporaries
 * left behind or mixed up with those of others. The Batch tests use the same fixture and run such
 * lines from files, where it matters which failures end the run and which let it go on.
 */
#include "algebra/interpreter.h"

#include "algebra/algebra_test.h"
#include "algebra/syntax.h"
#include "base/settings.h"
#include "base/strings.h"
#include "platform/scratch_names.h"
#include "shell/application.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

using namespace std::string_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Writes two datasets before each test. Their shapes differ, 2 by 2 against 1 by 3, because
// several tests need an add that must fail. The file loop test lists every dataset in the folder,
// so one more written here would change its expected text.
class Interpreter : public AlgebraTest {
protected:
    Interpreter() {
        write_dataset("a", {{1, 2}, {3, 4}});
        write_dataset("wide", {{1, 2, 3}});
    }

    // Wraps the argument from the inside out: nested("neg", 2, "a") gives neg(neg(a)), and depth 0
    // gives the argument alone.
    static std::string nested(const std::string& function, int depth, const std::string& argument) {
        std::string call = argument;
        for (int level = 0; level < depth; ++level) call = function + "(" + call + ")";
        return call;
    }

    static void expect_no_temporaries() {
        // The path is read at the time of the call, so this also works after a test has moved the
        // scratch folder.
        EXPECT_THAT(files_in(settings.ScratchPath), Not(Contains(HasSubstr("temp#"))));
    }
};

TEST_F(Interpreter, NestedResultsPassThroughAnAwkwardScratchFolder) {
    // The name holds a blank, brackets, a comma, a quote and an equals sign, which all mean
    // something in a command line. The path of a temporary must not be split at them.
    settings.ScratchPath = folder.path() + "/v1.2 (old), it's=x";
    ASSERT_TRUE(create_folders(settings.ScratchPath));
    EXPECT_TRUE(has_cells(value_of("add(mul(a, tra[a]), neg(a))"), {{0, 4}, {3, 12}}));
    expect_no_temporaries();
}

TEST_F(Interpreter, LowerCaseNamesAndQuotedPathsAreFoundAndReplaced) {
    ASSERT_TRUE(create_folders("wave (1), raw"));
    write_dataset("wave (1), raw/my net", {{5}});
    const std::string path = '"' + folder.path() + "/wave (1), raw/my net\"";
    EXPECT_EQ(shown_by(path + " = neg(sqr(" + path + "))"), "");
    // Two files mean that the lower-case dataset itself was replaced, with no upper-case one saved
    // beside it.
    EXPECT_THAT(files_in("wave (1), raw"), ElementsAre("my net.##d", "my net.##h"));
    EXPECT_TRUE(has_cells(value_of(path), {{-25}}));
    write_dataset("mul data", {{6}});
    EXPECT_TRUE(has_cells(value_of("'mul data'"), {{6}}));
}

TEST_F(Interpreter, AnOutputMayBeNamedLikeACommand) {
    for (const std::string name : {"decay", "w", "d", "times", "svd", "quit"}) {
        EXPECT_EQ(shown_by(name + " = neg(wide)"), "");
        EXPECT_TRUE(has_cells(read_dataset(name), {{-1, -2, -3}}));
    }
}

TEST_F(Interpreter, AFailingLineSaysWhyAndLeavesNothing) {
    // Several lines hold a sound neg(a) besides the fault, so a temporary may already exist when
    // the line fails. The numbers after "not conformable" are the rows, columns and matrices of
    // the two datasets: 2 2 1 for a, 1 3 1 for wide.
    const std::pair<std::string, const char*> cases[] = {
        {"y = nosuch(neg(a))", "Function NOSUCH not recognized."},
        {"y = display(a)", "Function DISPLAY not recognized."},
        {"y = add(neg(a), a", "Unbalanced brackets."},
        {"y = add(neg(a), absent)", "ABSENT"},
        {"y = add(a, neg(a), add(a, wide), a)", "ERROR: Matrices not conformable. 2 2 1 1 3 1"},
        {"y = tra (a)", "ERROR:  Function not specified."},
        {"svd add(neg(a), wide)", "ERROR: Matrices not conformable."},
        {"// neg(a)", "not recognized."},
        {"y = march(neg(a) 0)", "ERROR: The number of dimensions must be at least 1."},
        {"lookup absent a", "ABSENT"},
        {"@quit", "ERROR:  Function not specified."},
        {"y = " + nested("neg", 1000, "a"), "Function calls are nested too deeply."},
    };
    for (const auto& [line, complaint] : cases) {
        expect_failure(line, complaint);
        expect_no_temporaries();
    }
    // Said once, in its box: the transcript shows nothing of it.
    EXPECT_EQ(shown_by("y = nosuch(neg(a))"), "Function NOSUCH not recognized.\n");
}

TEST_F(Interpreter, UnicodeBlanksOutsideQuotesSeparateWordsAsBlanksDo) {
    EXPECT_TRUE(has_cells(value_of("\u00A0neg(a)"), {{-1, -2}, {-3, -4}}));
    EXPECT_EQ(shown_by("z\u3000=\u2009neg(\u202Fa)"), "");
    EXPECT_TRUE(has_cells(read_dataset("z"), {{-1, -2}, {-3, -4}}));
    // A quoted name keeps its no-break space.
    write_dataset("x\u00A0y", {{5}});
    EXPECT_TRUE(has_cells(value_of("neg('x\u00A0y')"), {{-5}}));
}

TEST_F(Interpreter, DeeplyNestedCallsEachHaveATemporary) {
    // One call fewer than the limit. The expected signs need an odd number of neg calls, so they
    // hold only while deepest_nesting is even.
    EXPECT_TRUE(has_cells(value_of(nested("neg", algebra::deepest_nesting - 1, "a")), {{-1, -2}, {-3, -4}}));
    expect_no_temporaries();
}

TEST_F(Interpreter, ALeftOverTemporaryIsNeverTakenForAResult) {
    write_dataset(settings.ScratchPath + "/temp#1", {{9}});
    // Without an argument the inner cop saves nothing. Were the old temp#1 taken for its result,
    // neg would succeed with -9; instead the complaint must name temp#1.
    expect_failure("y = neg(cop())", "temp#1");
}

TEST_F(Interpreter, TemporariesPassOverWhatAnotherUserPutInASharedScratchFolder) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    fs::permissions(folder.path() + "/..", fs::perms(0755));
    // Everyone may create files in a folder with this mode, but its sticky bit lets only a file's
    // owner, the folder's owner or a privileged user remove or rename them.
    fs::permissions(settings.ScratchPath, fs::perms(01777));
    write_bytes("../home/letter", "a letter");
    // The links need an absolute target, as a relative one would be resolved from the scratch
    // folder. A temporary written through a link would overwrite the letter.
    const std::string letter = fs::canonical("../home/letter");
    // Links at the first names, and a file at another.
    EXPECT_EQ(as_another_user([&letter] {
                  const fs::path scratch = settings.ScratchPath;
                  // One of a dataset's two files is enough to make its name taken: the header for
                  // temp#1 and temp#3, the data for temp#2.
                  fs::create_symlink(letter, scratch / "temp#1.##h");
                  fs::create_symlink(letter, scratch / "temp#2.##d");
                  write_bytes(scratch / "temp#3.##h", "theirs");
                  return std::string();
              }),
              "");
    EXPECT_TRUE(has_cells(value_of("prod(transp(a) a)"), {{10, 14}, {14, 20}}));
    EXPECT_EQ(read_bytes("../home/letter"), "a letter");
    // What the other user put there stays theirs.
    EXPECT_TRUE(fs::is_symlink(settings.ScratchPath + "/temp#1.##h"));
    EXPECT_TRUE(fs::is_symlink(settings.ScratchPath + "/temp#2.##d"));
    EXPECT_EQ(read_bytes(settings.ScratchPath + "/temp#3.##h"), "theirs");
}

TEST_F(Interpreter, TwoProgramsNestingCallsAtOnceEachGetTheirOwnTemporaries) {
    // Multiplying by this identity leaves a transpose as it is, so r must equal the transpose of a
    // and q that of c. A mixed-up temporary would show at once.
    write_dataset("i", {{1, 0}, {0, 1}});
    write_dataset("c", {{5, 6}, {7, 8}});
    const std::string theirs = settings.ScratchPath + "/temp#1";
    // It holds once its transpose is saved, and again once its product is.
    HeldSave other({5}, [] {
        RecordingUser no_windows;
        const UserScope scope(no_windows);
        algebra::Interpreter interpreter;
        interpreter.RunCommandLine("r = prod(transp(a) i)");
        end_scratch_names();
    });
    ASSERT_TRUE(other.await_hold());
    EXPECT_TRUE(has_cells(read_dataset(theirs), {{1, 3}, {2, 4}}));

    EXPECT_EQ(shown_by("q = prod(transp(c) i)"), "");
    EXPECT_TRUE(has_cells(read_dataset("q"), {{5, 7}, {6, 8}}));
    // The other program has yet to read its temp#1, so the line typed meanwhile must neither
    // overwrite nor remove it.
    EXPECT_TRUE(has_cells(read_dataset(theirs), {{1, 3}, {2, 4}}));

    // Each release lets the other program go on to its next hold, until await_hold finds no
    // further one.
    for (other.release(); other.await_hold();) other.release();
    ASSERT_TRUE(other.finished());
    EXPECT_TRUE(has_cells(read_dataset("r"), {{1, 3}, {2, 4}}));
    expect_no_temporaries();
}

using Batch = Interpreter;

TEST_F(Batch, RunsLineByLineUntilOneFails) {
    // The byte-order mark, the CR LF line ends, the empty line and the missing last line end must
    // not become part of a command.
    write_bytes("inner job.##b",
                "\xEF\xBB\xBF"
                "b = neg(a)\r\n\r\nc = add(a wide)\r\nc = add(b b)");
    write_bytes("job.txt", "run \"inner job.##b\"\nx = nosuch(c) now\nlate = a\n");
    const Transcript t = type("batch job.txt");
    // The unknown function ends the batch, so "late" is not made. The add that does not conform is
    // only reported: the inner file goes on to its last line, which makes c twice b.
    EXPECT_THAT(t.messages, ElementsAre("Problem with x = nosuch(c) now: Function NOSUCH not recognized."));
    EXPECT_THAT(t.log(), StartsWith("ERROR: Matrices not conformable."));
    EXPECT_TRUE(has_cells(read_dataset("c"), {{-2, -4}, {-6, -8}}));
    EXPECT_FALSE(exists("late"));
    expect_failure("batch absent.txt", "ABSENT.TXT");
}

TEST_F(Batch, ARefusedLineIsNamedAndTheOthersRun) {
    write_bytes("job.txt", "y = neg(a)\nz = id(-2)\nq = neg(a)\n");
    EXPECT_EQ(
        shown_by("batch job.txt"),
        "ERROR: The number of rows cannot be negative: -2\nLine 2 of batch file JOB.TXT was refused: z = id(-2)\n");
    EXPECT_TRUE(exists("y") && exists("q") && !exists("z"));
}

TEST_F(Batch, ALineWithANulIsRefusedInWordsAndWritesNothing) {
    // If a name were cut at its NUL, the first line below would write to "keep". This file and the
    // folder listing would show it.
    write_bytes("KEEP", "notes for keep\n");
    // The suffix s keeps the whole literal with its length; a plain C string would end at the NUL.
    for (const std::string& line : {"keep\0.x = neg(a)"s, "y\0z = neg(a)"s, "w = neg(a\0b)"s, "cd \0"s}) {
        write_bytes("job.txt", line + "\n");
        const Texts before = files_in(".");
        EXPECT_THAT(type("batch job.txt").messages,
                    ElementsAre("Problem with " + replace_all(line, "\0"s, "\\0") +
                                ": Unable to run a line that holds the character NUL, shown here as \\0: no name of "
                                "a file or dataset can hold it."));
        EXPECT_EQ(files_in("."), before) << line;
    }
    EXPECT_EQ(read_bytes("KEEP"), "notes for keep\n");
}

TEST_F(Batch, AFileInUtf16WithoutAByteOrderMarkIsToldForWhatItIs) {
    // The first text has the NUL after each character, the second before it, so both byte orders
    // are covered.
    for (const std::string& bytes : {"u\0 \0=\0 \0n\0e\0g\0(\0a\0)\0\r\0\n\0"s, "\0u\0=\0n\0e\0g\0(\0a\0)"s}) {
        write_bytes("wide.txt", bytes);
        EXPECT_THAT(type("batch wide.txt").messages,
                    ElementsAre(HasSubstr("its line 1 holds a NUL byte beside each character, as a file in UTF-16 "
                                          "without a byte-order mark does")));
        EXPECT_FALSE(exists("u"));
    }
    write_bytes("wide.txt", "\xFF\xFEu\0=\0n\0e\0g\0(\0a\0)\0"s);
    EXPECT_EQ(shown_by("batch wide.txt"), "");
    EXPECT_TRUE(has_cells(read_dataset("u"), {{-1, -2}, {-3, -4}}));
}

TEST_F(Batch, AFileCannotRunItselfButMayRunAgain) {
    write_bytes("one.txt", "a = lin(a 1 1)\nbatch two.txt");
    write_bytes("two.txt", "batch ./one.txt");
    // Each run adds 1 to a before it is refused, so two runs turn 1 into 3. The second would add
    // nothing if the file still counted as running after the first.
    for (int run = 0; run < 2; ++run) EXPECT_THAT(shown_by("batch one.txt"), HasSubstr("is already running."));
    EXPECT_TRUE(has_cells(read_dataset("a"), {{3, 4}, {5, 6}}));
}

TEST_F(Batch, FilesRunningEachOtherEndAtTheDepthLimit) {
    // One file more than may be nested is written, so the chain ends at the limit and not at a
    // file that does not exist.
    for (int k = 0; k <= algebra::deepest_nesting; ++k)
        write_bytes(fmt::format("job{}.txt", k), fmt::format("y{} = neg(a)\nrun job{}.txt", k, k + 1));
    EXPECT_THAT(shown_by("run job0.txt"), HasSubstr("are nested too deeply."));
    EXPECT_TRUE(exists(fmt::format("y{}", algebra::deepest_nesting - 1)));
    EXPECT_FALSE(exists(fmt::format("y{}", algebra::deepest_nesting)));
}

TEST_F(Batch, TheProgramsArgumentRunsAFileInItsOwnFolder) {
    ASSERT_TRUE(create_folders("jobs"));
    write_dataset("jobs/a", {{7}});
    write_bytes("jobs/job.txt", "y = neg(a)\nz = add(a)");
    application().handleparameters({"batch=" + folder.path() + "/jobs/job.txt"});
    // The a beside the batch file holds 7, unlike the fixture's a, so -7 shows that names are
    // looked up in the file's own folder.
    EXPECT_TRUE(has_cells(read_dataset(folder.path() + "/jobs/y"), {{-7}}));
    EXPECT_THAT(play("command MatrixAlgebra1Click\nget Memo1").values.at(0), StartsWith("ERROR: At least 2"));
}

TEST_F(Batch, TheFileLoopListsItsFilesOnceAndSkipsAwkwardNames) {
    write_dataset("b (2)", {{1}});
    write_bytes("notes.txt", "");
    // The loops build on each other: this one makes XA and XWIDE, which the next two list. A
    // dataset appears once although it has two files, and notes.txt is not listed until a pattern
    // names its extension.
    EXPECT_EQ(shown_by("forfiles * x$$ = neg($$)"),
              "xa = neg(a)\nSkipped b (2): its name holds a delimiter or a quote.\nxwide = neg(wide)\n");
    EXPECT_TRUE(has_cells(read_dataset("xwide"), {{-1, -2, -3}}));
    EXPECT_EQ(shown_by("forfiles ?? y = $$"), "y = XA\n");
    EXPECT_EQ(shown_by("forfiles *e.##h y = $$"), "y = wide\ny = XWIDE\n");
    EXPECT_EQ(shown_by("forfiles n*.txt run $$.txt"), "run notes.txt\n");
    EXPECT_EQ(shown_by("forfiles q* y = $$"), "");
    // Several datasets match by now, so a single message means that the loop stops at the first
    // failure.
    EXPECT_EQ(type("forfiles * y = nosuch($$)").messages.size(), 1);
}

}  // namespace
}  // namespace kovalt::test
