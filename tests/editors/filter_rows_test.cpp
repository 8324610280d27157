/*
 * Drives the window that turns each row of each matrix into a record and filters the records with
 * an SQL condition. The fixture writes a stack of two matrices, and load opens the window on it
 * and runs further commands. Tests then read the status panels, the clipboard, the messages and
 * the saved datasets.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class FilterRows : public CommandTest {
protected:
    FilterRows() {
        // Two matrices of three rows give six records. The column named ID clashes with the record
        // number's own field, so it appears as UserID.
        write_stack("waves", {{{30, 1, 7}, {45, NA, 8}, {50, 0, 9}}, {{31, 1, 1}, {46, 1, 2}, {NA, 0, 3}}},
                    {{"ann", "bob", "cy"}, {"age", "smoker", "ID"}, {"2004", "2005"}});
    }

    Transcript load(const std::string& script) {
        return play("command FilterrowsviaSQL1Click\nchoose waves.##h\nclick As is\n" + script);
    }
};

TEST_F(FilterRows, ShowsEveryRowOfEveryMatrixAsARecord) {
    const Transcript t = load("get StatusPanel1\nget StatusPanel2");
    EXPECT_THAT(t.windows, ElementsAre("  Filter Dataset Rows"));
    EXPECT_EQ(t.values.at(0), "6");
    EXPECT_THAT(t.values.at(1), HasSubstr("6 | "));
    // Records are numbered through the matrices: 1 to 3 come from 2004, so 5 is the second row of
    // 2005, bob with age 46.
    const Transcript copied =
        play("set FilterBox = ID = 5\nclick FilterBtn\nclick Copy\nget clipboard\nget StatusPanel3");
    EXPECT_THAT(copied.values, ElementsAre("\\tID\\tMATLABEL\\tMATNUM\\tROWLABEL\\tROWNUM\\tage\\tsmoker\\tUserID|"
                                           "\\t5\\t2005\\t2\\tbob\\t2\\t46\\t1\\t2",
                                           "Copied ..."));
}

TEST_F(FilterRows, SavesThePassingRecordsWithoutTheirTexts) {
    // A missing smoker passes neither the comparison nor its negation.
    const Transcript t = load(R"(
        set FilterBox = ROWNUM > 1 AND NOT smoker = 0
        click FilterBtn
        get StatusPanel1
        choose kept
        click SaveBtn)");
    // ROWNUM > 1 leaves bob and cy of both years. Both cy rows have smoker 0 and bob's 2004 value
    // is missing, so just bob of 2005 passes.
    EXPECT_THAT(t.values, ElementsAre("1"));
    const tsmat kept = read_dataset("kept");
    // MATLABEL and ROWLABEL are texts and get no column; joined by a dot they become the row
    // label.
    EXPECT_EQ(texts_of(kept.cdvn), (Texts{"ID", "MATNUM", "ROWNUM", "age", "smoker", "UserID"}));
    EXPECT_EQ(texts_of(kept.rdvn), (Texts{"2005.bob"}));
    EXPECT_TRUE(has_cells(kept, {{5, 2, 2, 46, 1, 2}}));

    // An empty filter lets every record pass again, including bob's 2004 row with its missing
    // smoker in column 5.
    const Transcript all = play("set FilterBox =\nclick FilterBtn\nget StatusPanel1\nchoose all\nclick SaveBtn");
    EXPECT_THAT(all.values, ElementsAre("6"));
    EXPECT_EQ(read_dataset("all")(2, 5), missing_as<float>);
}

TEST_F(FilterRows, RefusesAnIllegalFilterAndKeepsTheRecords) {
    const Transcript t = load("set FilterBox = weight > 3\nclick FilterBtn\nget StatusPanel1");
    EXPECT_THAT(t.messages, ElementsAre("weight > 3 is not a legal statement. Check spelling of variables as well as "
                                        "SQL syntax."));
    // The count stays at six: a refused filter leaves the records shown before it.
    EXPECT_THAT(t.values, ElementsAre("6"));
}

TEST_F(FilterRows, StopsLoadingAndNamesAColumnThatRepeatsAField) {
    // Field names match whatever their case, so rownum repeats ROWNUM. The column is named in a
    // message and left out, while x is still loaded.
    write_dataset("odd", {{1, 2}}, {{}, {"rownum", "x"}});
    Transcript t = play("command FilterrowsviaSQL1Click\nchoose odd.##h\nclick As is\nclick Copy\nget clipboard");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("rownum")));
    EXPECT_THAT(t.values, ElementsAre("\\tID\\tMATLABEL\\tMATNUM\\tROWLABEL\\tROWNUM\\tx|\\t1\\t1\\t1\\t1\\t1\\t2"));

    // The stop is pressed before the load begins, so no record gets in, and the later filter works
    // on an empty table.
    press_stop();
    t = play("choose waves.##h\nclick As is\nset FilterBox = ID > 0\nclick FilterBtn\nget StatusPanel1");
    EXPECT_THAT(t.messages, ElementsAre("User pressed ESC"));
    EXPECT_THAT(t.values, ElementsAre("0"));
}

}  // namespace
}  // namespace kovalt::test
