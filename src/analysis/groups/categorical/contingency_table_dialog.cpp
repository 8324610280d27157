/*
 * Runs the dialog that cross-classifies a network's ties by one categorical attribute. The run
 * reads the numbers, loads the network and the attribute, and chooses the directed or undirected
 * model from the symmetry of the data and the user's option. After seeding the generator it calls
 * contingency_test, then saves and displays the observed, expected and ratio tables. The
 * chi-square follows, with a significance if permutations were performed.
 */
#include "analysis/groups/categorical/commands.h"
#include "analysis/groups/categorical/contingency_table.h"
#include "base/number_text.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/matrix_tests.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_tables.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Turns a table of counts into a labelled matrix that can be saved and displayed. Rows and columns
// get the same labels, so the table must be square, and the values are narrowed to float.
tsmat as_table(const tdmat& cells, const tstrvec& labels, std::string_view title) {
    tsmat table(cells.nr(), cells.nc());
    std::ranges::transform(cells.cells(), table.cells().begin(), [](double x) { return static_cast<float>(x); });
    table.rdvn = table.cdvn = labels;
    table.title = title;
    return table;
}

// Holds the form's fields; run reads them, and the three output fields name the datasets it
// writes.
class Tloglinear1dlg final : public ui::Dialog {
public:
    Tloglinear1dlg() : Dialog("Categorical Autocorrelation - Frequency Model - 1 Attribute", 3116) {
        Inputfn.echoes("Network dataset: ");
        rpfn.echoes("Attribute: ");
        add(group("Parameters", Inputfn.button("SpeedButton1"), rpfn.button("SpeedButton3"), NoPerms, Seed,
                  pObsfn.button("SpeedButton2"), pExpfn.button("SpeedButton4"), pRatfn.button("SpeedButton5"),
                  Treatsym));
        pObsfn.notes_saved("Cross-classified observed frequencies saved as ");
        pExpfn.notes_saved("Expected values saved as ");
        pRatfn.notes_saved("Ratio of Observed to Expected values saved as ");
        propose(Inputfn, pObsfn);
        // Stays open until the network exists.
        require(Inputfn);
    }

private:
    static void browse_attribute(ui::Edit& edit) {
        // Quotes already present are stripped before new ones are put on, so they do not pile up
        // when a file is chosen again. The first column is proposed for the user to change.
        if (ui::BrowseInputDataset(edit)) edit.set_text(QuoteStr(StripQuotes(edit.text())) + " COL 1");
    }

    void run() override {
        // A number that cannot be read ends the command after its message, as Cancel would.
        const std::optional<int> seed = StrToIntChecked(Seed.text());
        // Returns before the log is opened, so a mistyped number leaves no empty report.
        if (!seed) return;
        const std::optional<int> permutations = StrToIntChecked(NoPerms.text());
        if (!permutations) return;

        logfile log("Relational Contingency Table Analysis -- Directed Networks/Undirected Model");
        ui::echo(log, Inputfn, rpfn);
        log.putstr("# of Permutations:", *permutations);
        log.putstr("Random seed: ", *seed);
        log.lf();

        // Cells are read as whole numbers.
        const simatrix whole = load_dataset<simatrix>(Inputfn.text());
        tsmat network(whole.nr(), whole.nc());
        std::ranges::transform(whole.cells(), network.cells().begin(),
                               [](std::int16_t x) { return static_cast<float>(x); });
        if (!network.IsSquare()) throw Error("ERROR: Proximity matrix must be square.");
        const int n = network.nr();
        // The option matters only for symmetric data; a network that is not symmetric is treated
        // as directed whatever the user chose.
        const TieModel model =
            IsSymmetric(network) && Treatsym.index() == 0 ? TieModel::undirected : TieModel::directed;
        log.put(model == TieModel::undirected ? "Input data is undirected." : "Input data is directed.");
        const tivec values = ParseDatasetVector<int>(rpfn.text());
        if (values.n() != n) throw Error(fmt::format("Categorical attribute vector must be of length {}.", n));
        // The test indexes its tables by group, so the attribute's values are first recoded to
        // 1..k.
        const Renumbering<int> groups = renumber(values);
        const int k = groups.k();
        PrintRecodeTableCounts(log, groups, "Attribute");
        const tstrvec labels = value_labels(groups);

        // Must come before the test, which draws its relabellings from this generator.
        system_generator.seed(static_cast<std::uint32_t>(*seed));
        const ContingencyTest test = [&] {
            const Waiting waiting("Calculating ...");
            // Asking for 1 permutation or fewer runs none, and the report then shows the
            // chi-square alone.
            return contingency_test(network, groups.codes, k, model, *permutations > 1 ? *permutations : 0,
                                    system_generator);
        }();

        double ties = 0;
        for (int a = 1; a <= k; ++a) {
            // The undirected table holds each count between groups in both cells, so only the
            // lower triangle is added, as the test itself does for its total.
            for (int b = 1; b <= (model == TieModel::undirected ? a : k); ++b) ties += test.observed(a, b);
        }
        log.put("Number of ties: " + FloatToStrDecimals(ties, 3));
        const tsmat observed = as_table(test.observed, labels, "Cross-classified Frequencies");
        save_dataset(pObsfn.text(), observed, older_conventions());
        display(log, observed, {.w = 0, .d = 0});
        const tsmat expected = as_table(test.expected, labels, "Expected Values Under Model of Independence");
        save_dataset(pExpfn.text(), expected, older_conventions());
        display(log, expected, {.w = 0, .d = 2});
        // Copied from the expected table to take over its size and labels; each cell is replaced
        // below.
        tsmat ratio = expected;
        ratio.title = "Observed/Expected";
        for (std::size_t c = 0; c < ratio.cells().size(); ++c) {
            const double e = test.expected.cells()[c];
            // Divides the unrounded doubles, not the float tables. A cell with nothing expected,
            // such as that within a group of one node, has no ratio and becomes missing.
            ratio.cells()[c] = static_cast<float>(e > 0 ? test.observed.cells()[c] / e : missing);
        }
        save_dataset(pRatfn.text(), ratio, older_conventions());
        display(log, ratio, {.w = 0, .d = 2});

        // An odds ratio needs a two by two table and a divisor above zero. Cells 10 and 8 on the
        // diagonal with 4 and 5 off it give 80 / 20 = 4.
        if (k == 2 && test.observed(1, 2) * test.observed(2, 1) > 0) {
            const double odds = test.observed(1, 1) * test.observed(2, 2) / (test.observed(1, 2) * test.observed(2, 1));
            log.put("Odds ratio = " + FloatToStrDecimals(odds, 3));
        }
        log.lf();
        if (test.performed == 0) {
            log.lf();
            log.put("Observed chisquare value = " + FloatToStrDecimals(test.chi_square, 3));
        } else {
            display(log, as_table(test.average, labels, "Average permutation frequency table"), {.w = 0, .d = 2});
            log.lf();
            log.put("Observed chisquare value = " + FloatToStrDecimals(test.chi_square, 3));
            // Counts the observed grouping as one more arrangement, so the result is never 0: 49
            // as large among 999 gives 50 / 1000 = 0.05.
            log.put("Significance = " + FloatToStrDecimals((test.as_large + 1.0) / (test.performed + 1.0), 6));
            log.put(fmt::format("Number of iterations = {}", test.performed));
        }
        log.lf();
        pObsfn.saved(log);
        pExpfn.saved(log);
        pRatfn.saved(log);

        // Reached only when the analysis has finished, so a run that throws leaves the remembered
        // dataset as it was.
        settings.LastDataset = Inputfn.text();
        log.browse();
    }

    ui::InputDataset Inputfn{"Inputfn", "Input Dataset:"};
    ui::BrowseEdit rpfn{"rpfn", "Attribute:", {}, browse_attribute};
    ui::Edit NoPerms{"NoPerms", "Number of random perms:", "10000"};
    ui::SeedEdit Seed{"Seed", "Random number seed:", 32767};
    ui::OutputDataset pObsfn{"pObsfn", "Observed frequency table:", "lltab"};
    ui::OutputDataset pExpfn{"pExpfn", "Expected frequencies:", "llexp"};
    ui::OutputDataset pRatfn{"pRatfn", "Ratio of observed to expected table:", "llrat"};
    // Index 0 is the undirected choice that run tests for, so the order of these options matters.
    ui::RadioGroup Treatsym{"Treatsym", "Treat symmetric data as ... ", {"Undirected", "Directed"}};
};

}  // namespace

// Opens the dialog, which does the work in its run method.
void RunRelationalContingencyTable() { ui::show<Tloglinear1dlg>(); }

}  // namespace kovalt
