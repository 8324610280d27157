/*
 * Runs the semigroup search on the matrices of a square dataset, prints and saves the
 * multiplication table, and on request saves the elements too. Each matrix becomes a bit relation,
 * so tie strengths are lost and repeated matrices count as one generator. The element numbers 1 to
 * s tie the outputs together: words, table rows and columns, and saved matrices all follow that
 * order. A search cut short by the capacity is reported, and what was found is still printed and
 * saved.
 */
#include <fmt/format.h>

#include "base/number_text.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "transform/semigroup/commands.h"
#include "transform/semigroup/semigroup.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TSemigroupsDlg final : public ui::Dialog {
public:
    TSemigroupsDlg() : Dialog("Semigroups", 2140) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.hint("Name of dataset containing generator relations."),
            MaxLen.hint("If wordlength is too short, the result may not be a semigroup. Max is 255."),
            Save.hint("If YES, all matrices in semigroup will be saved in a dataset."),
            OutputMult.hint("Name of dataset to contain semigroup multiplication table."),
            OutputSemi.hint("Enter name of dataset to contain expected values for cohesion/equivalence."));
        OutputMult.notes_saved("Multiplication table saved as dataset ");
        OutputSemi.notes_saved("Semigroup of relations saved as dataset ");
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void run() override {
        // A length or an answer that does not convert is shown, and the run goes on with 0 or with no saving.
        const int max_length = StrToByteChecked(MaxLen.text()).value_or(0);
        MaxLen.set_text(std::to_string(max_length));
        const bool saving = Save.settle(ui::AnswerShown::as_item);
        logfile log("Semigroup", {});
        ui::echo(log, InputFn);
        log.lf();
        auto input = open_dataset(InputFn.text());
        // BitRelation takes its size from the columns alone, so this check has to come before the
        // conversion.
        if (!input.IsSquare()) throw Error("ERROR: File " + InputFn.text() + " does not contain a square matrix.");
        log.putstr("Maximum wordlength:", max_length);
        log.lf();
        log.println("{} relations in datafile.", input.nm());

        std::vector<BitRelation> relations;
        for ([[maybe_unused]] const int k : input.matrices()) relations.push_back(BitRelation::of(input));
        // The default capacity of 255 applies, which keeps the element numbers within the byte
        // type the table is saved in. With a maximum length of 0 or 1 no products are formed: the
        // elements are just the distinct generators and the table holds zeros.
        const Semigroup result = semigroup(relations, max_length);
        if (result.incomplete) ErrorMessage("ERROR: Insufficient memory to continue. Semigroup incomplete.");
        const int s = static_cast<int>(result.elements.size());
        log.println("{} distinct generators.", result.generators);
        log.println("{} elements in semigroup.", s);
        log.lf();

        std::vector<std::string> words;
        std::size_t w = 0;
        for (const auto& word : result.words) {
            words.push_back(word_text(word));
            w = std::max(w, words.back().size());
        }
        // The margin must match the start of each table line: four places for the number, a blank,
        // the word padded to w, a blank. With a longest word of 3 characters it is 9 wide.
        const std::string margin(4 + 1 + w + 1, ' ');
        std::string heading = margin, rule = margin;
        for (int j = 1; j <= s; ++j) {
            heading += fmt::format("{:>4}", j);
            rule += fmt::format("{:>4}", "---");
        }
        log.println("{}", heading);
        log.println("{}", rule);
        for (int i = 1; i <= s; ++i) {
            std::string line = fmt::format("{:>4} {:>{}} ", i, words[i - 1], w);
            for (int j = 1; j <= s; ++j) line += fmt::format("{:>4}", result.table(i, j));
            log.println("{}", line);
        }

        timat table = result.table;
        table.title = "Semigroup Multiplication Table";
        // Words become labels only while the longest has at most 9 characters; a single longer one
        // leaves the whole table without them.
        if (w < 10) {
            for (const std::string& word : words) table.rdvn.append(word);
            table.cdvn = table.rdvn;
        }
        save_dataset(OutputMult.text(), table, datatype::bytedt);
        if (saving) {
            DatasetWriter writer(OutputSemi.text(), datatype::bytedt);
            // One matrix is refilled for each element, with 1 for a tie and 0 for none, and
            // carries the input's labels into all of them.
            tbmat element(input.nr(), input.nc());
            element.rdvn = input.rdvn;
            element.cdvn = input.cdvn;
            for (int p = 0; p < s; ++p) {
                for (int i = 1; i <= input.nr(); ++i) {
                    for (int j = 1; j <= input.nc(); ++j) element(i, j) = result.elements[p].has(i, j);
                }
                writer.append(element, words[p]);
            }
            // The closing description takes its size and labels from the matrix just used and its
            // number of matrices from s.
            tbmat description = element;
            description.setnm(s);
            writer.finish(description);
        }
        log.lf();
        OutputMult.saved(log);
        if (saving) OutputSemi.saved(log);

        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit MaxLen{"MaxLen", "Maximum length of \"words\":", "9"};
    ui::YesNoCombo Save{"Save", "Save elements of semigroup?:", "No", ui::FirstItem::yes};
    ui::OutputDataset OutputMult{"OutputMult", "Output multiplication table:", "MULTABLE"};
    ui::OutputDataset OutputSemi{"OutputSemi", "Output semigroup:", "SEMIGROUP"};
};

}  // namespace

void RunSemigroup() { ui::show<TSemigroupsDlg>(); }

}  // namespace kovalt
