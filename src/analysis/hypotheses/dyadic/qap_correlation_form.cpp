/*
 * Correlates each pair in a list of networks and tests the correlations by permuting nodes. A run
 * loads and checks all the matrices before the first test, then hands the pairs one by one to
 * tqapsim with one shared choice of dyads, seed and permutation count. Each result is printed as
 * it comes, and its first row fills a symmetric summary of correlations and p-values. The summary
 * is displayed and, if the box is ticked, saved.
 */
#include "analysis/hypotheses/dyadic/commands.h"
#include "analysis/hypotheses/dyadic/qap_similarity.h"
#include "base/strings.h"
#include "core/matrix_tests.h"
#include "core/recode.h"
#include "dataset/dataset.h"
#include "numeric/random/generators.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view default_results_name = "QAP Correlation Results";

enum class Analysis { fast, detailed };

struct Networks {
    tvec<tsmat> matrices;
    /// What suits all of them.
    DyadChoice dyads{.sym = true, .hasna = false};
};

// A misfit in shape stops the loading but is thrown only after the missing-value check, so a fast
// run whose earlier matrices have gaps reports the gaps first. The flags are pooled: one
// asymmetric matrix makes every pair count as asymmetric, and one missing cell off the diagonal
// marks them all as having missing values.
Networks load_networks(const ui::Texts& names, Analysis analysis) {
    Networks networks;
    std::string misfit;
    for (const std::string& name : names) {
        tsmat m = load_dataset(name);
        if (!m.IsSquare()) {
            misfit = "Some of your matrices are not square. The QAP technique demands square matrices.";
        } else if (!networks.matrices.isempty() && m.nr() != networks.matrices[1].nr()) {
            misfit =
                "Some of your matrices are not the same size as the others. You can only QAP matrices with the same "
                "dimensions";
        }
        // Leaves before the misfit is appended or can affect the pooled flags.
        if (!misfit.empty()) break;
        networks.dyads.sym = networks.dyads.sym && IsSymmetric(m);
        networks.dyads.hasna = networks.dyads.hasna || has_missing(m, Diagonal::excluded);
        networks.matrices.append(std::move(m));
    }
    if (networks.dyads.hasna && analysis == Analysis::fast) {
        throw Error(R"(Error: Data contain missing values. You must choose "Detailed" analysis type, not "Fast")");
    }
    if (!misfit.empty()) throw Error(misfit);
    if (names.empty()) throw Error("There are no matrices to correlate.");
    return networks;
}

tsmat3 empty_summary(const ui::Texts& names) {
    const int count = static_cast<int>(names.size());
    tsmat3 summary(count, count, 2);
    for (const std::string& name : names) summary.rdvn.append(BaseFileName(name));
    summary.cdvn = summary.rdvn;
    summary.mdvn = {"QAP Correlations", "QAP P-Values"};
    // The loop over pairs fills only cells off the diagonal, so the correlation of each network
    // with itself is set here.
    setdiagonal(summary.level(1), 1);
    return summary;
}

class Tqapcorrdlg final : public ui::Form {
public:
    Tqapcorrdlg() : Form("QAP Correlation", 3102) {
        Memo1.clear_button.set_name("Button2");
        add(group("Matrices to Correlate:", Memo1.echoes("Data Matrices:", ui::ListEcho::names)));
        add(row(column(pNumPerm.echoes("# of Permutations:"), pRandomSeed.echoes("Random seed:")),
                pType.echoes("Method:")));
        pResultsFn.notes_saved("QAP statistics saved as datafile ");
        add(row(pResults, pResultsFn.button("SpeedButton2")), row(pPermStats, pPermStatsFn.button("SpeedButton1")));
        pPermStats.set_enabled(false);
        pPermStatsFn.set_enabled(false);
        pPermStatsFn.set_visible(false);
        pPermStatsFn.browse_button.set_visible(true);
        // The two handlers keep box and name in step: ticking the box without a name supplies the
        // default, and entering a name ticks the box. Clearing the name leaves the tick alone.
        pResults.on_change([this] {
            if (pResults.checked() && pResultsFn.empty()) pResultsFn.set_text(default_results_name);
        });
        pResultsFn.on_change([this] {
            if (!pResultsFn.empty()) pResults.set_checked(true);
        });
        ask_again_after_error();
    }

private:
    void activate() override {
        SystemRandomize();
        // The seed is shown and echoed to the log, so entering it again repeats a run on the same
        // data.
        pRandomSeed.set_integer(RandomIntBetween(1, 32767));
    }

    void run() override {
        const ui::Texts names = Memo1.names();
        // The names go back into the box before the echo, which reads the box.
        Memo1.set_lines(names);
        logfile log("QAP Correlation");
        ui::echo(log, Memo1, pNumPerm, pRandomSeed, pType);
        log.lf();

        tsmat3 summary = test_all_pairs(log, names);
        DisplayDataset(log, summary, {.pw = 32000, .w = 0});
        log.report([&] {
            if (pResults.checked()) pResultsFn.save(log, summary);
        });
    }

    tsmat3 test_all_pairs(Log& log, const ui::Texts& names) const {
        const auto analysis = pType.as<Analysis>();
        const auto [matrices, dyads] = load_networks(names, analysis);
        // An entry that is not a whole number becomes 0; with 0 permutations the correlations are
        // still found, but there are no p-values.
        const tqapsim test{.dyads = dyads,
                           .seed = pRandomSeed.integer_or(0),
                           .nperm = pNumPerm.integer_or(0),
                           .generator = &system_generator};
        tsmat3 summary = empty_summary(names);
        const Waiting waiting("Calculating ....");
        // Each pair is tested once: three matrices give (2, 1), (3, 1) and (3, 2). Matrices count
        // from 1 and names from 0, hence names[r - 1].
        for (int r = 2; r <= matrices.n(); ++r) {
            for (int c = 1; c < r; ++c) {
                const tsmat results = analysis == Analysis::fast ? test.runfastpermutations(matrices[r], matrices[c])
                                                                 : test.runpermutations(matrices[r], matrices[c]);
                test.print(log, results, names[r - 1], names[c - 1]);
                // Row 1 is the Pearson correlation after either kind of test. Writing both cells
                // keeps the summary symmetric.
                summary(1, r, c) = summary(1, c, r) = results(1, tqapsim::observed_column);
                summary(2, r, c) = summary(2, c, r) = results(1, tqapsim::significance_column);
            }
        }
        return summary;
    }

    ui::DatasetList Memo1{"Memo1"};
    ui::Edit pNumPerm{"pNumPerm", "Number of Permutations:", "5000"};
    ui::Edit pRandomSeed{"pRandomSeed", "Random Number Seed:"};
    ui::RadioGroup pType{"pType", "Type of analysis to run:",
                         ui::items_for<Analysis>("Fast: no missing values allowed", "Detailed (missing values ok)")};
    ui::CheckBox pResults{"pResults", "Save qap measures table:", true};
    ui::OutputDataset pResultsFn{"pResultsFn", "", default_results_name};
    ui::CheckBox pPermStats{"pPermStats", "Save permutation statistics:"};
    ui::OutputDataset pPermStatsFn{"pPermStatsFn", ""};
};

}  // namespace

void ShowQapCorrelation() { ui::show<Tqapcorrdlg>(); }

}  // namespace kovalt
