/*
 * Checks the transpose command, and uses it to see how loading and saving a dataset behave when
 * other users or programs touch the same files. A dataset is a pair of files, .##h and .##d, that
 * must change together. Some tests put links or a half-finished save in the way first, then play
 * the form and compare both its messages and the files left behind. HeldSave stands for the other
 * program, stopped in the middle of its save until it is killed.
 */
#include "driver/command_test.h"
#include "driver/every_command.h"
#include "platform/file.h"
#include "platform/pair_reading.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using Transpose = CommandTest;

TEST_F(Transpose, ExchangesRowsAndColumnsOfEveryMatrixEvenOverItsInput) {
    // Two matrices of 2 by 3 become two of 3 by 2. Row and column labels change places, while the
    // matrix labels stay.
    write_stack("visits", {{{1, 2, NA}, {4, 5, 6}}, {{0, 0, 1}, {1, 0, 0}}},
                {{"Ida", "Jon"}, {"Gym", "Bar", "Zoo"}, {"May", "June"}});
    // The get shows the proposed output name before it is replaced by the input's own. The input
    // must then be read whole before the output is written over it.
    const Transcript t = play(R"(
        command Transpose1Click
        set InputFn = visits
        get Output
        set Output = visits
        ok)");

    EXPECT_THAT(t.values, ElementsAre("visits-Transp"));
    EXPECT_THAT(t.log(), HasSubstr("Transposed matrix saved as dataset visits\n"));
    EXPECT_EQ(read_stack("visits"), (std::vector<Rows>{{{1, 4}, {2, 5}, {NA, 6}}, {{0, 1}, {0, 0}, {1, 0}}}));
    const tsmat result = read_dataset("visits");
    EXPECT_THAT(result.rdvn, ElementsAre("Gym", "Bar", "Zoo"));
    EXPECT_THAT(result.cdvn, ElementsAre("Ida", "Jon"));
    EXPECT_THAT(result.mdvn, ElementsAre("May", "June"));
}

TEST_F(Transpose, SaysWhenTheInputIsNotThere) {
    EXPECT_EQ(play("command ranspose1Click\nset InputFn = gone\nok").text, "[message] Dataset gone not found.\n");
}

TEST_F(Transpose, IntoANameWhereAnotherUserPutLinksSaysSoAndWritesNothingThroughThem) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    // The other user must be able to pass through the parent folder and to create files in this
    // one. The sticky bit keeps users from removing or renaming each other's files there.
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    write_dataset("y", {{1, 2}});
    write_bytes("../home/letter", "a letter");
    write_bytes("../config/prefs", "prefs");
    // Both links lead to existing files, so a save that followed them would change the contents
    // checked at the end. The user number is taken while acting as the other user, because the
    // message has to name the owner of the link.
    const std::string owner = as_another_user([] {
        fs::create_symlink("../home/letter", "new.##h");
        fs::create_symlink("../config/prefs", "new.##d");
        return std::to_string(geteuid());
    });
    const Transcript t = play("command Transpose1Click\nset InputFn = y\nset Output = new\nok");
    ASSERT_EQ(t.messages.size(), 1U);
    EXPECT_THAT(t.messages[0], HasSubstr("Unable to save new.##h: it is a link that user number " + owner));
    EXPECT_EQ(read_bytes("../home/letter"), "a letter");
    EXPECT_EQ(read_bytes("../config/prefs"), "prefs");
}

TEST_F(Transpose, IntoAHiddenNameOfTheSuiteIsRefused) {
    write_dataset("y", {{1, 2}});
    const Transcript t =
        play("command Transpose1Click\nset InputFn = y\nset Output = .kovalt-pair-0123456789abcdef\nok");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("a name that begins with .kovalt- is kept")));
    // Just the input's own pair is there: neither an output nor a temporary file was left.
    EXPECT_THAT(files_in("."), ElementsAre("y.##d", "y.##h"));
}

// Kept outside the test so that the hook below can count without capturing anything.
int waits_for_other_program = 0;

TEST_F(Transpose, WaitsForAnotherProgramThatSavesItsInputUntilStoppedAndReadsWhatAKillLeft) {
    write_dataset("shared", {{1, 2}, {3, 4}}, {.title = "old"});
    HeldSave other({3}, [] { write_dataset("shared", {{5, 6, 7}}, {.title = "new"}); });
    ASSERT_TRUE(other.await_hold());  // between its two renames, until it is killed
    const Files before = files_here();
    waits_for_other_program = 0;
    // Counts the calls that report step 2, which proves that the load really waited before STOP
    // ended it.
    pair_reading_seam = [](int step) { waits_for_other_program += step == 2; };
    const std::string script = "command Transpose1Click\nset InputFn = shared\nset Output = chk\nok";
    // Pressed before the run starts. The other save is held until the kill below, so the wait
    // needs STOP to end it.
    press_stop();
    const Transcript stopped = play(script);
    // Removed at once, so that later loads are not counted.
    pair_reading_seam = nullptr;
    EXPECT_GT(waits_for_other_program, 0);
    EXPECT_THAT(stopped.logs, IsEmpty());
    EXPECT_THAT(stopped.messages, ElementsAre("Unable to load shared.##h: STOP was pressed while waiting for another "
                                              "program. shared.##h was not loaded."));
    EXPECT_EQ(files_here(), before);

    // Both its files were in place, so its save stands once another run finishes it.
    other.kill();
    EXPECT_THAT(play(script).log(), HasSubstr("Transposed matrix saved as dataset chk\n"));
    // The new contents, 5, 6, 7 in one row, come out as one column. The load finished the killed
    // save before it read.
    EXPECT_EQ(read_stack("chk"), (std::vector<Rows>{{{5}, {6}, {7}}}));
    EXPECT_EQ(read_dataset("shared").title, "new");
}

TEST_F(Transpose, StoppedWhileItsSaveWaitsForAnotherProgramSaysThatTheOutputWasNotSaved) {
    write_dataset("y", {{1, 2}});
    write_dataset("chk", {{9}}, {.title = "old"});
    HeldSave other({3}, [] { write_dataset("chk", {{5, 6, 7}}, {.title = "new"}); });
    ASSERT_TRUE(other.await_hold());  // between its two renames, until it is killed
    // This time the input is free and the output is held, so the wait falls in the save and the
    // message says "not saved".
    press_stop();
    const Transcript stopped = play("command Transpose1Click\nset InputFn = y\nset Output = chk\nok");
    EXPECT_THAT(
        stopped.messages,
        ElementsAre(AllOf(HasSubstr("Unable to save "),
                          HasSubstr("STOP was pressed while waiting for another program. chk.##h was not saved."))));
    EXPECT_THAT(stopped.text, Not(HasSubstr("saved as dataset chk")));

    // The other program's save stands once a look finishes it.
    other.kill();
    EXPECT_EQ(read_dataset("chk").title, "new");
}

}  // namespace
}  // namespace kovalt::test
