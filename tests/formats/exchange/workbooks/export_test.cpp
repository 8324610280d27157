/*
 * Checks the export of a dataset's matrices to an Excel workbook. Each test saves a dataset or
 * leaves it absent, plays the export dialog, and then compares the workbook read back, the log and
 * the messages with what is expected. Between them they cover the layout of the cells, the names
 * of the sheets, the question asked before another workbook is replaced, and a failed export.
 */
#include "base/strings.h"
#include "driver/command_test.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "table/workbook.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class ExportToExcel : public CommandTest {
protected:
    // Plays the dialog with both names and OK, and gives no answer to a question, so tests that
    // expect one write their own script.
    Transcript export_to(const std::string& input, const std::string& output) {
        return play(fmt::format("command Excel2Click\nset InputFn = {}\nset OutputFn = {}\nok", input, output));
    }
};

TEST_F(ExportToExcel, EachMatrixFillsASheetOfItsLabelFromA1) {
    write_stack("net", {{{1, NA, 0.25}, {0, 2, 0}, {3, 0, 0}}, {{0, 1, 0}, {1, 0, 1}, {0, 1, -4}}},
                {.rows = {"x", "y", "z"}, .matrices = {"a", "b"}});
    // OutputFn is read before it is set, which shows the name the dialog proposes from the input.
    // The .xls name set afterwards is written as .xlsx.
    const Transcript t = play("command Excel2Click\nset InputFn = net\nget OutputFn\nset OutputFn = out.xls\nok");
    EXPECT_THAT(t.values, ElementsAre("net.xlsx"));  // the input's name, and the workbook's own extension
    EXPECT_THAT(t.log(), HasSubstr("Saved Excel file " + absolute_path("out.xlsx")));
    EXPECT_FALSE(file_exists("out.xls"));

    const Workbook book = Workbook::read("out.xlsx");
    ASSERT_EQ(book.sheets.size(), 2u);
    const Worksheet& a = book.sheets[0];
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(book.sheets[1].name, "b");
    // Three rows and columns for a 3 x 3 matrix: the row labels x, y and z are not written.
    EXPECT_EQ(a.rows(), 3);
    EXPECT_EQ(a.columns(), 3);
    EXPECT_EQ(a.number(0, 0), 1);
    EXPECT_TRUE(a.is_empty(0, 1));  // missing
    EXPECT_EQ(a.number(0, 2), 0.25);
    EXPECT_EQ(a.kind(1, 2), SheetValue::number);  // a zero is written
    EXPECT_EQ(book.sheets[1].number(2, 2), -4);
}

// Unlike larger matrices, which start at A1 without labels, a single cell moves to B2: the matrix
// label stands in A1, the column label in B1 and the row label in A2.
TEST_F(ExportToExcel, AOneCellMatrixComesWithItsLabels) {
    write_stack("one", {{{0.1234567}}, {{NA}}}, {.rows = {"Ann"}, .columns = {"Bob"}, .matrices = {"m1", "m2"}});
    export_to("one", "one.xlsx");
    const Workbook book = Workbook::read("one.xlsx");
    ASSERT_EQ(book.sheets.size(), 2u);
    const Worksheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.text(0, 0), "m1");
    EXPECT_EQ(sheet.text(0, 1), "Bob");
    EXPECT_EQ(sheet.text(1, 0), "Ann");
    // The value 0.1234567 arrives rounded to six decimals.
    EXPECT_EQ(sheet.number(1, 1), 0.123457);
    EXPECT_TRUE(book.sheets[1].is_empty(1, 1));
}

TEST_F(ExportToExcel, LabelsThatNoSheetMayHaveGiveAllowedNamesThatTheLogLists) {
    // Sheet names hold at most 31 UTF-16 units. The long Advice label is cut to 31; its repeat is
    // cut to 27, so that the four characters of " (2)" still fit. Thirty Cyrillic letters and the
    // clef make 32 units, so the clef is dropped whole. The empty label is the sixth matrix, hence
    // Sheet6.
    const std::string cyrillic = RepeatStr("ж", 30);
    const struct {
        std::string label, sheet;
    } cases[] = {
        {"w", "w"},
        {"W", "W (2)"},  // sheet names differ in more than case
        {"a/b\\c?d*e[f]g:h", "a_b_c_d_e_f_g_h"},
        {"Advice network, second wave, spring term", "Advice network, second wave, sp"},
        {"Advice network, second wave, spring term", "Advice network, second wave (2)"},
        {"", "Sheet6"},
        {"'quoted'", "_quoted_"},
        {cyrillic + "\U0001D11E", cyrillic},  // the clef counts as two of the 31
        {"History", "History (2)"},           // a name that a workbook keeps for itself
    };
    std::vector<Rows> matrices;
    std::vector<std::string> labels;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        // Cell A1 holds the matrix's index, which ties each sheet to its label below; two rows and
        // columns keep clear of the one-cell layout.
        matrices.push_back({{double(k), 1}, {0, 1}});
        labels.push_back(cases[k].label);
    }
    write_stack("waves", matrices, {.matrices = labels});
    const Transcript t = export_to("waves", "waves.xlsx");
    EXPECT_THAT(t.messages, ElementsAre());

    const Workbook book = Workbook::read("waves.xlsx");
    ASSERT_EQ(book.sheets.size(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        EXPECT_EQ(book.sheets[k].name, c.sheet);
        EXPECT_EQ(book.sheets[k].number(0, 0), double(k)) << c.sheet;  // the layout as ever: the cells from A1
        const std::string line = fmt::format("Matrix {} \"{}\" is on the sheet \"{}\".\n", k + 1, c.label, c.sheet);
        // The log names only the labels that had to change; an empty label gets no line although
        // its sheet has a made-up name.
        if (c.label.empty() || c.label == c.sheet) {
            EXPECT_THAT(t.log(), Not(HasSubstr(fmt::format("Matrix {} ", k + 1))));
        } else {
            EXPECT_THAT(t.log(), HasSubstr(line));
        }
    }
}

TEST_F(ExportToExcel, AWorkbookOfTheNewerFormBesideTheNameAskedForIsReplacedOnlyOnYes) {
    write_dataset("net", {{1, 2}, {3, 4}});
    write_bytes("out.xlsx", "the user's");
    const auto export_answering = [this](const char* answer) {
        return play(
            fmt::format("command Excel2Click\nset InputFn = net\nset OutputFn = out.xls\nanswer {}\nok", answer));
    };
    // No comes first, while out.xlsx still holds the bytes that show it was left alone; Yes then
    // overwrites them.
    const Transcript no = export_answering("No");
    EXPECT_THAT(no.messages, ElementsAre("out.xlsx already exists. Do you want to replace it?"));
    EXPECT_THAT(no.logs, ElementsAre());
    EXPECT_EQ(read_bytes("out.xlsx"), "the user's");
    const Transcript yes = export_answering("Yes");
    EXPECT_THAT(yes.log(), HasSubstr("Saved Excel file " + absolute_path("out.xlsx")));
    EXPECT_EQ(Workbook::read("out.xlsx").sheets.front().number(1, 1), 4);
    // Where the workbook written is the one named, nothing is asked, as ever.
    EXPECT_THAT(export_to("net", "out.xlsx").messages, ElementsAre());
}

// The input does not exist. The message names it, and the workbook already under the output name
// keeps its bytes.
TEST_F(ExportToExcel, FailuresAreToldAndLeaveTheOldWorkbook) {
    write_bytes("old.xlsx", "old");
    EXPECT_THAT(export_to("absent", "old.xlsx").messages, ElementsAre(HasSubstr("absent")));
    EXPECT_EQ(read_bytes("old.xlsx"), "old");
}

}  // namespace
}  // namespace kovalt::test
