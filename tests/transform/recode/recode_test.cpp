/*
 * Checks recoding of cell values, first the schedule of rules by itself and then the Recode1Click
 * and Double1Click commands. ReadRecodeSchedule turns text lines into a schedule or into nothing,
 * and ApplyRecodeSchedule changes the chosen rows and columns of a matrix in place. Each cell is
 * judged by its value before recoding, so the order of the rules matters only where their ranges
 * overlap. The forms remember settings between runs, and several tests build on that.
 */
#include "driver/command_test.h"
#include "support/datasets.h"
#include "transform/recode/recode_schedule.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(RecodeSchedule, LastMatchWinsAndRulesNeverChain) {
    const auto recoded = [](const std::vector<std::string>& lines, tsmat m, bool diagonal = true) {
        const std::optional<RecodeSchedule> schedule = ReadRecodeSchedule(lines);
        EXPECT_TRUE(schedule.has_value());
        ApplyRecodeSchedule(m, *schedule, one2n(m.nr()), one2n(m.nc()), diagonal);
        return rows_of(m);
    };
    const tsmat values = matrix_of({{4, 2, 7, 10}});
    // 4 lies in both ranges and takes the later rule's 2; 2 fits only the first, 7 only the
    // second, and 10 neither, so it stays.
    EXPECT_EQ(recoded({"Values 1 to 5 become 1", "Values 3 to 9 become 2"}, values), (Rows{{2, 1, 2, 10}}));
    // The 1 becomes 2 and stops there; chained rules would carry it on to 3.
    EXPECT_EQ(recoded({"Values 1 to 1 become 2", "Values 2 to 2 become 3"}, matrix_of({{1, 2}})), (Rows{{2, 3}}));
    // Only the second, fourth and sixth words count, split at commas or blanks. The first line
    // turns 0 into missing and the second turns missing into 0.
    EXPECT_EQ(recoded({"x,0,y,0,z,missing", "a . b . c 0"}, matrix_of({{0, NA, 5}})), (Rows{{NA, 0, 5}}));
    EXPECT_EQ(recoded({"Values 0 to 9 become 1"}, matrix_of({{5, 5}, {5, 5}}), false), (Rows{{5, 1}, {1, 5}}));

    // A listed row is recoded once.
    tsmat m = matrix_of({{1, 2}});
    // Row 1 and column 1 are listed twice. A second pass over the first cell would take it from 1
    // to 2 and then to 3.
    ApplyRecodeSchedule(m, *ReadRecodeSchedule({"Values 1 to 1 become 2", "Values 2 to 2 become 3"}), tivec{1, 1},
                        tivec{1, 2, 1}, true);
    EXPECT_EQ(rows_of(m), (Rows{{2, 3}}));
}

TEST(RecodeSchedule, ShortLinesAndMistypedNumbersAreNoSchedule) {
    // The cases are an empty line after a good one, a line cut short, a letter O in place of a
    // zero, and a new value that is no number. One bad line voids the whole schedule.
    for (const std::vector<std::string>& lines : std::vector<std::vector<std::string>>{
             {"Values 1 to 5 become 1", ""}, {"Values 1 to"}, {"Values 1 to 5O become 1"}, {"Values 1 to 5 become x"}})
        EXPECT_FALSE(ReadRecodeSchedule(lines).has_value()) << lines.back();
    EXPECT_TRUE(ReadRecodeSchedule({"Values .5 to ? become NA"}).has_value());
}

class Recode : public CommandTest {};

TEST_F(Recode, OnlyTheChosenMatrixIsRecodedAndTheTabMustBeSeen) {
    write_stack("net", {{{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}});
    const Transcript refused = play("command Recode1Click\nset InputFn = net\nok");
    EXPECT_THAT(refused.messages, ElementsAre("You haven't filled in the recode tab yet."));

    const Transcript t = play(R"(
        command Recode1Click
        set InputFn = net
        set Mats = 2
        set x1 = 1
        set z1 = 9
        click Add
        ok)");
    EXPECT_THAT(t.messages, ElementsAre());
    EXPECT_THAT(play("get Memo1").values, ElementsAre(testing::EndsWith("data||2")));
    EXPECT_THAT(t.log(), HasSubstr("Values 1 to 1 become 9\n"));
    // The default leaves the diagonal alone, so only the two other cells of matrix 2 become 9.
    EXPECT_EQ(read_stack("net-Rec"), (std::vector<Rows>{{{1, 1}, {1, 1}}, {{1, 9}, {9, 1}}, {{1, 1}, {1, 1}}}));

    // The input name is left over from the run before, and text put straight into Memo1 counts as
    // a schedule.
    const Transcript again = play("command Recode1Click\nset Rows = 3\nset Memo1 = Values 1 to 1 become 2\nok");
    EXPECT_THAT(again.messages, ElementsAre("ERROR: The list of rows names 3, but there are 2 rows."));
}

TEST_F(Recode, CancelForgetsTheNamesAndSelectionsButKeepsTheSchedule) {
    write_dataset("net", Rows{{1, 2}, {2, 1}});
    write_dataset("other", Rows{{1}});
    play("command Recode1Click\nset InputFn = net\nset Rows = 2\nset Memo1 = Values 2 to 2 become 5\nok");
    // Only row 2 is chosen, so the 2 in row 1 survives.
    EXPECT_EQ(rows_of(read_dataset("net-Rec")), (Rows{{1, 2}, {5, 1}}));

    play(
        "command Recode1Click\nset InputFn = other\nset Cols = 1\nset Diagonal = Yes\nset x1 = 7\n"
        "set Memo1 = Values 1 to 1 become 0\ncancel");
    // After cancel the names and the Rows and Cols choices are those of the last ok, while
    // Diagonal, x1 and Memo1 keep what was typed before cancelling.
    EXPECT_THAT(play("command Recode1Click\nget InputFn\nget Rows\nget Cols\nget Outputfn\nget Diagonal\nget x1\n"
                     "get Memo1")
                    .values,
                ElementsAre("net", "2", "ALL", "net-Rec", "Yes", "7", "Values 1 to 1 become 0"));
}

TEST_F(Recode, DoubleValuesReversesAgainstTheBases) {
    write_stack("scale", {{{1, 5}}, {{3, NA}}}, {.columns = {"a", "b"}});
    // A reversed value is the lower base plus the upper base minus the value. With 0 and 5, the
    // cells 1 and 5 give 4 and 0; with the lower base cleared it is 1, the smallest value, and
    // they give 5 and 1. Without reversing, the second half is a plain copy.
    const std::pair<std::string, Rows> cases[] = {
        {"", {{1, 5, 4, 0}}},
        {"set pMinVal = \n", {{1, 5, 5, 1}}},
        {"set pReverse = off\n", {{1, 5, 1, 5}}},
    };
    for (const auto& [settings, first] : cases) {
        play("command Double1Click\nset inputfn = scale\n" + settings + "ok");
        EXPECT_EQ(read_stack("scale-dbl")[0], first) << settings;
    }
    // Both settings are given again so that the result does not rest on what the last case left in
    // the form.
    play("command Double1Click\nset inputfn = scale\nset pReverse = on\nset pMinVal = 0\nok");
    // The bases are the same for the second matrix: 3 becomes 5 - 3 = 2, and a missing cell stays
    // missing.
    EXPECT_EQ(read_stack("scale-dbl")[1], (Rows{{3, NA, 2, NA}}));
    EXPECT_EQ(texts_of(read_dataset("scale-dbl").cdvn), (Texts{"a", "b", "a-", "b-"}));

    EXPECT_THAT(play("command Double1Click\nset pMaxVal = ten\nok").messages,
                ElementsAre("ERROR: ten is not a number."));
}

}  // namespace
}  // namespace kovalt::test
