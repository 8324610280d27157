/*
 * Asks for the cases and the dataset to draw from, loads the first as whole numbers and the second
 * as a three-way matrix, and has merge_author_years write the joined lines.
 */
#include "dataset/dataset.h"
#include "formats/exchange/merge/author_year_merge.h"
#include "formats/exchange/merge/commands.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TTempMerge final : public ui::Form {
public:
    TTempMerge() : Form("  Merge") { add(AuthorYears, Data, OutputFn); }

private:
    void run() override {
        const timatds cases = load_dataset<timatds>(AuthorYears.text());
        const tsmat3ds data = load_dataset<tsmat3ds>(Data.text());
        // Opened only after both loads, so a dataset that throws on loading ends the run before
        // any output exists.
        TextWriter output("output.csv", {.encoding = Encoding::utf8});
        merge_author_years(output, cases, data);
        output.close();
    }

    ui::InputDataset AuthorYears{"AuthorYears", "au-py cases:"};
    ui::InputDataset Data{"Data", "kovalt dataset to draw from:"};
    ui::OutputDataset OutputFn{"OutputFn", "output dataset:"};
};

}  // namespace

void ShowAuthorYearMerge() { ui::show<TTempMerge>(); }

}  // namespace kovalt
