/*
 * Counts how often each combination of row values occurs over the matrices of an input dataset and
 * writes the combinations with their counts, the most frequent first. Both routes, the form's own
 * run and the click of the hidden button, pass through open_log, which echoes the chosen datasets
 * before the work and opens the log for browsing after it. The plain count streams its rows to the
 * output dataset, while the panel count builds its table in memory and saves it whole.
 */
#include "analysis/groups/counting/combinations.h"
#include "analysis/groups/counting/commands.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TCountCombinationsDlg final : public ui::Form {
public:
    TCountCombinationsDlg() : Form("Count Combinations", 3097) {
        inputfn.echoes("Input dataset: ");
        outputfn.echoes("Output dataset:", ui::EchoedAs::typed);
        add(group("Parameters", inputfn.button("SpeedButton2"), outputfn.button("SpeedButton1")));
        outputfn.follow(inputfn, "-combinationfreqs");
        // The majorities of a panel of nine are not offered on the form.
        add_button(BitBtn4);
        BitBtn4.set_visible(false);
        BitBtn4.on_click([this] {
            open_log([&](Log& log) { count_panel_majorities(log); });
            accept();
        });
    }

private:
    void run() override {
        open_log([&](Log& log) { count_combinations(log); });
    }

    // The body writes between the echo and the browse, so the log is shown complete; an exception
    // from the body skips the browse.
    template <class Body>
    void open_log(Body body) const {
        logfile log("Count Combinations");
        ui::echo(log, inputfn, outputfn);
        log.lf();
        body(log);
        log.browse();
    }

    // A result of as many rows as the input, each labelled with a row's values, is written as its labels are made,
    // and held only when it is small enough to print.
    void count_combinations(Log& log) const {
        CombinationCounter counter;
        int matrices = 0;
        {
            // The input lives only in this block and is gone before the writer is made; the
            // counter and the number of matrices carry over what the output needs.
            tsmatds input = open_dataset(inputfn.text());
            // Stepping through matrices() brings each matrix in turn into input itself, so the
            // loop number goes unused.
            for ([[maybe_unused]] const int k : input.matrices()) counter.add_rows(input);
            matrices = input.ds.infile().header().nm();
        }
        const tivec order = counter.most_frequent_first();
        tsmat description;
        // One column for the count and, with several matrices, a second for the mean count per
        // matrix: 6 occurrences over 3 matrices give the row 6, 2.
        description.setdim(order.n(), matrices > 1 ? 2 : 1, 1);
        tsmat table;
        // Left without values when the result is too large to print, which the hasval test in the
        // loop relies on.
        if (small_enough_to_print(description)) table.allocsize(description.nr(), description.nc(), 1);

        DatasetWriter writer(outputfn.text());
        writer.begin_rows(description);
        for (int c = 1; c <= order.n(); ++c) {
            const std::string label = counter.label(order[c]);
            const double count = counter.count(order[c]);
            // Both numbers are worked out each time; first(description.nc()) drops the mean when
            // there is one matrix.
            const float row[] = {static_cast<float>(count), static_cast<float>(count / matrices)};
            writer.label_row(label);
            writer.cells().savetyped<float>(std::span(row).first(description.nc()));
            if (table.hasval()) {
                table.rdvn.append(label);
                std::ranges::copy(std::span(row).first(description.nc()), table.row(c).begin());
            }
        }
        writer.finish();
        print_unless_large(log, description, "", [&] { DisplayMatrix(log, table, {.w = 0}); });
    }

    void count_panel_majorities(Log& log) const {
        const timat votes = load_dataset<timat>(inputfn.text());
        const int matrices = load_header(inputfn.text()).nm();
        const tdmat shares = panel_shares(votes);
        // Each column of the shares is copied to a matrix of its own so that it is listed under
        // its own title.
        for (const auto& [title, column] : {std::pair{"g - with", 1}, std::pair{"h - without", 2}}) {
            log.put(title);
            tsmat shown(shares.nr(), 1);
            for (int t = 1; t <= shares.nr(); ++t) shown(t, 1) = static_cast<float>(shares(t, column));
            DisplayMatrix(log, shown, {.w = 0, .d = 7});
        }
        const tsmat table = panel_majorities(votes, matrices);
        save_dataset(outputfn.text(), table);
        DisplayMatrix(log, table, {.w = 0, .d = 7});
    }

    ui::InputDataset inputfn{"inputfn", "Input dataset:"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "CombinationFrequencies"};
    ui::Button BitBtn4{"BitBtn4", "&OK"};
};

}  // namespace

void ShowCountCombinations() { ui::show<TCountCombinationsDlg>(); }

}  // namespace kovalt
