/*
 * Runs the hole counts for every actor of a cognitive social structure from a form. The run echoes
 * the choices to a log, loads the true network, opens the perceived ones and checks that their
 * shapes agree. It then walks the perceived matrices one at a time, pairing the matrix numbered k
 * with actor k as ego, and fills one row of results per actor. The table is printed with a legend
 * and saved last, so a refused input leaves no output dataset.
 */
#include "analysis/ego/brokerage/commands.h"
#include "analysis/ego/brokerage/css_brokerage.h"
#include "core/columns.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TCssBrokerage final : public ui::Form {
public:
    TCssBrokerage() : Form("CSS Brokerage", 4135) {
        CssFn.echoes("Input CSS:");
        TrueFn.echoes("Input True Network:");
        OutputFn.echoes("Output dataset:");
        AlterMethod.echoes("Alter inclusion:");
        add(CssFn.button("SpeedButton1")
                .hint("Multidimensional dataset containing a perceived network for each actor. Should be n by n by n"),
            TrueFn.button("SpeedButton2")
                .hint("Dataset containing network regarded as the true or objective network, such as an LAS"),
            OutputFn.button("SpeedButton3"));
        add(row(EgoAlter.echoes("Ego to Alter ties:"), AlterMethod.hint("Method of defining the ego network")),
            row(output.echoes("Output quantity:"), AlterAlter.echoes("Alter to Alter ties:")));
    }

private:
    void run() override {
        logfile log("CSS Brokerage");
        ui::echo(log, CssFn, TrueFn, OutputFn, EgoAlter, AlterAlter, AlterMethod, output);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        const tsmat truth = load_dataset(TrueFn.text());
        tsmatds css = open_dataset(CssFn.text());
        // These checks must come before the counting, which uses the same node numbers in both
        // networks without testing them.
        if (!truth.IsSquare()) throw Refusal("True network matrix is not square.");
        if (!css.IsSquare()) throw Refusal("CSS network matrix is not square.");
        // Matrix k is read as the perception of actor k, so there must be one matrix for each row.
        if (css.nm() != css.nr()) throw Refusal("Number of matrices in CSS dataset does not match number of nodes.");
        if (truth.nr() != css.nr()) throw Refusal("True network and CSS do not have the same number of nodes.");

        // The directions are listed in the order of the EgoAlter buttons; a button moved there
        // must be moved here too.
        const CssOptions options{.ego_alter = EgoAlter.as_one_of(
                                     {TieDirection::out, TieDirection::in, TieDirection::either, TieDirection::both}),
                                 .inclusion = AlterMethod.as<AlterInclusion>(),
                                 .alter_alter = AlterAlter.as<AlterAlterTie>(),
                                 .proportions = output.index() == 1};
        tsmat counts(css.nr(), 6);
        for (const int ego : css.matrices()) {
            // The argument is the number of actors already finished, hence ego - 1.
            checkpoint(ego - 1, css.nm());
            copyvec2row(counts, ego, css_brokerage(truth, css.take_matrix(), ego, options));
        }
        counts.rdvn = truth.rdvn;
        // The labels follow the order in which css_brokerage fills its six cells, and copyvec2row
        // copies that row as it stands.
        counts.cdvn = {"TP", "Tp", "tP", "tp", "Size", "Pairs"};
        counts.title = "CSS Brokerage scores";
        DisplayMatrix(log, counts, {.w = 7});
        for (const char* line : {"TP = No. of holes found in both true and perceived networks",
                                 "Tp = No. of holes in true network but not perceived network",
                                 "tP = No. of holes in perceived network but not true network",
                                 "tp = No. of pairs of alters that are not holes in either true or perceived network",
                                 "Size = Number of alters in the combined ego network",
                                 "Pairs = Number of pairs of alters in the combined ego network"}) {
            log.put(line);
        }
        save_dataset(OutputFn.text(), counts);
    }

    ui::InputDataset CssFn{"CssFn", "Dataset containing individual perceived networks (CSS):"};
    ui::InputDataset TrueFn{"TrueFn", "True Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures:", "CSS Brokerage Counts"};
    ui::RadioGroup EgoAlter{
        "EgoAlter",
        "What is Ego to Alter tie?",
        {"Outgoing from Ego only", "Incoming from Alter only", "Either in OR out", "Both in AND out"}};
    // The choice is converted straight to AlterInclusion, so the buttons must keep the order of
    // its values. The starting choice, 2, is the third button, which agrees with the default in
    // CssOptions.
    ui::RadioGroup AlterMethod{
        "AlterMethod",
        "Define Alter based on ...",
        {"True network", "Perceived network", "Present in either network", "Present in both networks"},
        2};
    // Only position 1, Proportions, turns the counts into shares; Size and Pairs stay as numbers
    // either way.
    ui::RadioGroup output{"output", "Output", {"Frequencies", "Proportions"}};
    // Converted straight to AlterAlterTie: reciprocated is position 0 and one_way position 1, the
    // starting choice.
    ui::RadioGroup AlterAlter{"AlterAlter",
                              "What is Alter to Alter tie?",
                              {"Must be reciprocated to count", "Tie in just one direction counts"},
                              1};
};

}  // namespace

void ShowCssBrokerage() { ui::show<TCssBrokerage>(); }

}  // namespace kovalt
