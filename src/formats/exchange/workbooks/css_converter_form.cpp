/*
 * Shows a form that turns a questionnaire worksheet into a dataset with one matrix of perceived
 * ties for each respondent. A run reads the sheet into a table, lets CssQuestionnaire find the
 * questions and nodes, lists them in the memo, and appends one matrix after another to the output.
 * Positions are typed from 1 and converted once, when the layout is built; messages add the 1
 * back.
 */
#include "dataset/dataset.h"
#include "formats/exchange/workbooks/commands.h"
#include "formats/exchange/workbooks/css_questionnaire.h"
#include "storage/dataset_names.h"
#include "table/table_exchange.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TConvertExcelCSS final : public ui::Form {
public:
    TConvertExcelCSS() : Form("ConvertExcelCSS") {
        add(row(column(ifn, SheetNum, KeyPhrase, FirstRespRow, RespIdColumn, QuestionRow, ListofaltersRow, ofn),
                Memo1));
        Memo1.set_read_only(true);
        OKBtn.set_caption("Run!");
        CancelBtn.set_caption("Close");
        HelpBtn.set_visible(false);
        ask_again_after_error();
        ifn.on_change([this] { propose_output(); });
        SheetNum.on_change([this] { propose_output(); });
    }

private:
    // The file survey.xlsx with sheet 2 proposes survey-2. Each change of either field replaces
    // the output name, even one typed by hand.
    void propose_output() { ofn.set_text(StripExtension(ifn.text()) + "-" + SheetNum.text()); }

    /// A position typed from 1, from 0 on the table; a text that is no position gives the fallback.
    static int position(const ui::Edit& edit, int fallback) {
        // With the fallback 3, a typed 5 gives 4, while 0 or a negative number gives 2.
        const int typed = edit.integer_or(fallback);
        return (typed >= 1 ? typed : fallback) - 1;
    }

    void run() override {
        ask_again();  // the memo stays in view, and runs add to it
        const CssLayout layout{.first_respondent_row = position(FirstRespRow, 3),
                               .question_row = position(QuestionRow, 1),
                               .alters_row = position(ListofaltersRow, 2),
                               .respondent_column = position(RespIdColumn, 1),
                               .phrase = KeyPhrase.text()};
        // CssQuestionnaire keeps a reference to this table, so the table must be declared before
        // it and outlive it.
        tstringdb sheet;
        loadfromexcel(sheet, ifn.text(), SheetNum.integer_or(1));
        const CssQuestionnaire questionnaire(sheet, layout);
        if (questionnaire.questions().empty()) {
            throw Error(fmt::format("No cell of row {} begins with \"{}\".", layout.question_row + 1, layout.phrase));
        }
        const tstrvec nodes = questionnaire.nodes();
        Memo1.add_line(fmt::format("Number of nodes): {}", nodes.n()));
        for (int i = 1; i <= nodes.n(); ++i) Memo1.add_line(fmt::format("{}: {}", i, nodes[i]));

        const std::vector<int> rows = questionnaire.respondent_rows();
        if (rows.empty())
            throw Error(fmt::format("The sheet has no rows from row {} on.", layout.first_respondent_row + 1));
        Memo1.add_line(fmt::format("Number of matrices (respondents): {}", rows.size()));
        for (std::size_t k = 0; k < rows.size(); ++k)
            Memo1.add_line(fmt::format("{}: {}", k + 1, questionnaire.respondent(rows[k])));

        // The writer is opened only after questions and respondents have been found, so a wrong
        // layout ends the run before any output is begun.
        DatasetWriter output(ofn.text());
        for (const int row : rows) {
            const std::string respondent = questionnaire.respondent(row);
            Memo1.add_line("Processing " + respondent);
            // All matrices have the same size and node order, because the node list is complete
            // before the first respondent is read.
            output.append(questionnaire.perceived_network(row), respondent);
            checkpoint();
        }
        output.finish();
        Memo1.add_line("");
        Memo1.add_line("Ok, done. Use display to see the results. Or go to CSS to aggregate");
    }

    ui::InputFile ifn{
        "ifn", "Excel file to read:", {}, {.filter = "Excel files|*.xls;*.xlsx", .default_extension = ".xlsx"}};
    ui::Edit SheetNum{"SheetNum", "Which sheet?", "1"};
    ui::Edit KeyPhrase{"KeyPhrase", "Phrase to find:", "Who would"};
    // The starting texts of the position fields repeat the fallbacks given in run(), so a change
    // to one needs the same change to the other.
    ui::Edit FirstRespRow{"FirstRespRow", "First true data row", "3"};
    ui::Edit RespIdColumn{"RespIdColumn", "Resp ID col", "1"};
    ui::Edit QuestionRow{"QuestionRow", "Question Row", "1"};
    ui::Edit ListofaltersRow{"ListofaltersRow", "Alters row", "2"};
    ui::OutputDataset ofn{"ofn", "KOVALT file to save", "network"};
    ui::Memo Memo1{"Memo1"};
};

}  // namespace

void ShowConvertExcelCss() { ui::show<TConvertExcelCSS>(); }

}  // namespace kovalt
