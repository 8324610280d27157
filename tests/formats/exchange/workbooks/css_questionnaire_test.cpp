/*
 * Checks how a questionnaire sheet turns into one perceived network for each respondent. The first
 * tests build a table in memory and ask CssQuestionnaire for its questions, nodes and networks.
 * The converter tests write a workbook, play the command's dialog on it and read back what was
 * saved. Both routes share the table `survey`: its row 0 holds the questions, row 1 the names
 * offered as answers, and the respondents start at row 2.
 */
#include "formats/exchange/workbooks/css_questionnaire.h"

#include "driver/command_test.h"
#include "support/datasets.h"
#include "table/workbook.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Rows of cells from the table's row 0 and column 0.
tstringdb table_of(const std::vector<Texts>& rows) {
    tstringdb table;
    table.setrowcount(int(rows.size()));
    // At least one column, even where the rows hold no cells; shorter rows leave the cells at
    // their right end unset.
    int columns = 1;
    for (const Texts& row : rows) columns = std::max(columns, int(row.size()));
    table.setcolcount(columns);
    for (int r = 0; r < std::ssize(rows); ++r) {
        // The column comes before the row here, the reverse of Worksheet::set_text below.
        for (int c = 0; c < std::ssize(rows[r]); ++c) table.setvalue(c, r, rows[r][c]);
    }
    return table;
}

// Respondent ids in column A, two more columns before the questions (the phrase opens a question in its own case
// alone), and a question about Ann and one about Bob of two answers each.
const std::vector<Texts> survey = {
    {"id", "age", "who would Cy", "Who would Ann ask?", "", "Who would, Bob ask", ""},
    {"", "", "", "Bob", "Cy", "Ann", "Cy"},
    {" r1 ", "30", "", "Bob", "", "Ann", ""},
    {"r2", "41", "", " Bob", "Cy", "", "Ann"},
    {"r1", "25", "", "", "", "Dee", "Cy"},
};

TEST(CssQuestionnaire, QuestionsRunToTheNextAndAnswersNameTheirTies) {
    const tstringdb table = table_of(survey);
    const CssQuestionnaire q(table, {});
    ASSERT_EQ(q.questions().size(), 2u);
    // Columns count from 0 and stop is inclusive: Ann's question takes columns 3 and 4, because
    // Bob's opens in column 5 and runs to the last column, 6.
    EXPECT_EQ(q.questions()[0].start, 3);
    EXPECT_EQ(q.questions()[0].stop, 4);
    EXPECT_EQ(q.questions()[0].node, "Ann");
    EXPECT_EQ(q.questions()[1].node, "Bob");
    EXPECT_EQ(q.questions()[1].stop, 6);
    // Cy opens no question but is a node all the same, as a name in row 1.
    EXPECT_EQ(texts_of(q.nodes()), (Texts{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(q.respondent_rows(), (std::vector<int>{2, 3, 4}));
    // The cell holds " r1 ": ids lose the blanks around them, while answers such as " Bob" do not.
    EXPECT_EQ(q.respondent(2), "r1");

    // The row is the question's node and the column the answer: "Bob" under Ann's question sets
    // cell (0, 1), "Ann" under Bob's sets (1, 0).
    EXPECT_TRUE(has_cells(q.perceived_network(2), {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}));
    // " Bob" is no node; an answer in the other question's columns counts for that question.
    EXPECT_TRUE(has_cells(q.perceived_network(3), {{0, 0, 1}, {1, 0, 0}, {0, 0, 0}}));
    EXPECT_TRUE(has_cells(q.perceived_network(4), {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}}));  // Dee is no node
}

TEST(CssQuestionnaire, AltersAreReadFromTheFirstQuestionOn) {
    // The first question in column B: an alter named in column C alone, which lies before the fourth column.
    const tstringdb table = table_of({{"id", "Who would Ann", "", ""}, {"", "Ann", "Eve", ""}, {"r", "Eve", "", ""}});
    const CssQuestionnaire q(table, {});
    EXPECT_EQ(texts_of(q.nodes()), (Texts{"Ann", "Eve"}));
    EXPECT_TRUE(has_cells(q.perceived_network(2), {{0, 1}, {0, 0}}));
}

TEST(CssQuestionnaire, WithoutAPhraseEveryHeaderOpensAQuestion) {
    const tstringdb table = table_of({{"Ann", "", "Bob"}, {"Ann", "Bob", ""}, {"Bob", "", "Ann"}});
    const CssQuestionnaire q(table, {.respondent_column = 1, .phrase = ""});
    ASSERT_EQ(q.questions().size(), 2u);
    // The empty header of column 1 opens no question, so Ann's question spans columns 0 and 1.
    EXPECT_EQ(q.questions()[0].stop, 1);
    EXPECT_TRUE(has_cells(q.perceived_network(2), {{0, 1}, {1, 0}}));
    // The node is the word after the phrase, here set off by a tab and ended by a comma; the
    // phrase's case does not matter to this function.
    EXPECT_EQ(question_node("WHO WOULD\tCy, ask who would", "who would"), "Cy");
    // Nothing follows the phrase, so the node is empty.
    EXPECT_EQ(question_node("Who would", "Who would"), "");
}

class CssConverter : public CommandTest {};

TEST_F(CssConverter, EachRespondentRowIsAMatrixUnderItsOwnId) {
    Workbook book;
    book.sheets.emplace_back("cover").set_text(0, 0, "nothing here");
    Worksheet& sheet = book.sheets.emplace_back("answers");
    for (int r = 0; r < std::ssize(survey); ++r) {
        for (int c = 0; c < std::ssize(survey[r]); ++c) {
            if (!survey[r][c].empty()) sheet.set_text(r, c, survey[r][c]);
        }
    }
    book.write("css.xlsx");
    // SheetNum counts from 1, so 2 is "answers", and the number ends the default output name,
    // "css-2". The form stays open after OK, which lets the script read Memo1 before it cancels.
    const Transcript t =
        play("command Skellanshelper1Click\nset ifn = css.xlsx\nset SheetNum = 2\nget ofn\nok\nget Memo1\nok\ncancel");
    EXPECT_THAT(t.messages, IsEmpty());
    ASSERT_EQ(t.values.size(), 2u);
    EXPECT_EQ(t.values[0], "css-2");
    EXPECT_THAT(t.values[1], HasSubstr("Number of nodes): 3|1: Ann|2: Bob|3: Cy|Number of matrices (respondents): 3|"
                                       "1: r1|2: r2|3: r1|Processing r1|Processing r2|Processing r1||Ok, done."));
    const std::vector<Rows> matrices = read_stack("css-2");
    ASSERT_EQ(matrices.size(), 3u);
    EXPECT_EQ(matrices[2], (Rows{{0, 0, 0}, {0, 0, 1}, {0, 0, 0}}));
    // The id r1 occurs twice and gives two matrices; respondents with equal ids are not merged.
    EXPECT_EQ(texts_of(read_dataset("css-2").mdvn), (Texts{"r1", "r2", "r1"}));
    EXPECT_EQ(texts_of(read_dataset("css-2").rdvn), (Texts{"Ann", "Bob", "Cy"}));
}

TEST_F(CssConverter, ASheetWithoutQuestionsIsRefusedAndWritesNothing) {
    Workbook book;
    book.sheets.emplace_back("s").set_text(0, 0, "Name");
    book.write("plain.xlsx");
    // No SheetNum is set, so the first sheet is read and the dataset would have been "plain-1".
    const Transcript t = play("command Skellanshelper1Click\nset ifn = plain.xlsx\nok");
    EXPECT_THAT(t.messages, ElementsAre("No cell of row 1 begins with \"Who would\"."));
    EXPECT_FALSE(file_exists("plain-1.##h"));
}

}  // namespace
}  // namespace kovalt::test
