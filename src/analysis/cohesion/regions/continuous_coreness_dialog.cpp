/*
 * Runs the continuous coreness model on one dataset, from the typed settings to the saved and
 * printed results. run gathers the settings into one CorenessOptions, so that the fit, the
 * expected pattern and the correlation work under the same choices. analyse readies the data in
 * memory, fits the scores and builds on them: the concentration table goes with an order of the
 * nodes, that order gives the recommended core, and the expected pattern gives the correlation.
 * Scores, concentrations, partition and expected values each go to a dataset of their own.
 */
#include "analysis/cohesion/regions/commands.h"
#include "analysis/cohesion/regions/continuous_coreness.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "core/rearrange.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "numeric/clustering/concentration_scores.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// A missing value prints as 0.000, so a zero in the log can also mean that the figure could not be
// computed.
std::string three_decimals(double x) { return FloatToStrDecimals(is_missing(x) ? 0 : x, 3); }

class TCorenessDlg final : public ui::Dialog {
public:
    TCorenessDlg() : Dialog("Coreness", 4220) {
        OutputFn.notes_saved("Coreness scores saved as dataset ");
        ConcentrationFn.notes_saved("Concentration scores saved as dataset ");
        InputFn.echoes("Input dataset: ");
        add(InputFn, DataType, Algorithm, MaxIteration.hint("The larger the value, the longer it takes."), Diagonal,
            Negf, OutputFn, PartitionFn, ConcentrationFn);
        propose(InputFn, OutputFn);
        OutputFn.follow(InputFn, "-Coreness");
        PartitionFn.follow(InputFn, "-CorenessPart");
        default_unless_integer(MaxIteration, 0, StrToIntChecked);
        ask_again_after_error();
    }

private:
    bool positive() const { return UpperCaseStr(DataType.text()).starts_with('P'); }

    std::optional<CorenessAlgorithm> algorithm() const {
        // Only the first letter counts, in upper or lower case, so "corr" and "C" choose the same
        // algorithm. E, the squared distance, has to be typed, as the list offers the other three.
        const std::string text = UpperCaseStr(Algorithm.text());
        if (text.starts_with('M')) return CorenessAlgorithm::minres;
        if (text.starts_with('C')) return CorenessAlgorithm::correlation;
        if (text.starts_with('D')) return CorenessAlgorithm::distance;
        if (text.starts_with('E')) return CorenessAlgorithm::squared_distance;
        // Negative data take the difference model whatever the letter.
        if (!positive()) return CorenessAlgorithm::distance;
        return std::nullopt;
    }

    void validate() override {
        // No algorithm is left only for positive data with another first letter. run dereferences
        // the result without a test of its own and so depends on this check having passed.
        if (!algorithm()) throw Error("Algorithm must start with C, D, E or M: " + Algorithm.text());
    }

    void run() override {
        const CorenessOptions options{.positive = positive(),
                                      .algorithm = *algorithm(),
                                      .diagonal = Diagonal.settle(),
                                      .prevent_negatives = Negf.settle(),
                                      .max_iterations = MaxIteration.integer()};
        logfile log("Continuous Coreness Model");
        ui::echo(log, InputFn);
        log.putstr("Algorithm", UpperCaseStr(Algorithm.text()));
        log.lf();
        log.report([&] { analyse(log, options); });
    }

    void analyse(Log& log, const CorenessOptions& options) const {
        smatrix x = load_square<smatrix>(InputFn.text());
        const int n = x.nr();
        // The matrix is changed in place, so the fit, the concentration and the correlation all
        // see the recoded cells. Unless the diagonal is valid, its cells now hold ties sent plus
        // received.
        if (prepare_coreness_data(x, options.diagonal)) {
            log.put("Warning, data matrix contains missing values. \nThese have been recoded to zero.\n");
        }

        CorenessFit fit;
        if (options.algorithm == CorenessAlgorithm::minres) {
            fit = fit_coreness(x, options);
        } else {
            // Only the searches have a starting correlation and an iteration count to report; the
            // factor leaves these at missing and 0.
            const Waiting waiting("Calculating ...", Gauge::hidden);
            fit = fit_coreness(x, options);
            log.println("\nInitial correlation: {}", three_decimals(fit.initial_correlation));
            log.println("Optimization routine concluded in {} iterations.", fit.iterations);
        }

        smatrix scores(n, 1);
        for (int i = 1; i <= n; ++i) scores(i, 1) = static_cast<float>(fit.scores[i]);
        scores.cdvn.append("Coreness");
        scores.rdvn = x.rdvn;
        scores.title = options.positive ? "Multiplicative Coreness" : "Difference Coreness";
        // Before :: only types and namespaces are looked up, so this Diagonal is not the combo box
        // member of the same name.
        const tsmat statistics = DescriptiveStatistics(scores, Diagonal::included);
        scores.save(OutputFn.text());
        // The dataset just saved lists the scores in node order; only this copy, made for the
        // report, is ranked from the highest score down.
        smatrix ranked = scores;
        sortrowsbycol(ranked, 1, Order::descending);
        DisplayOldMatrix(log, ranked, {.w = 7, .d = 3});
        DisplayOldMatrix(log, statistics, {.w = 7, .d = 3});

        // The order starts as 1 to n and is passed along with the scores. recommended_core needs
        // it from the core outwards, so the concentration step must come before that call.
        tivec order = one2n(n);
        const ConcentrationTable concentration = ConcentrationScoresWithDensities(x, fit.scores, order);
        tsmat expected = expected_pattern(fit, options);
        const double correlation = pattern_correlation(expected, x, options.diagonal);
        log.println("Correlation: {}", three_decimals(correlation));
        log.println("\nGini Coefficient: {}", three_decimals(concentration.gini));
        // The composite is the product of the two figures, so 0.5 and 0.8 print as 0.400. If
        // either is missing the product is not formed, which keeps a missing code from being
        // multiplied as if it were data.
        log.println("Composite \"gini-based core/peripheriness\": {}",
                    three_decimals(is_missing(concentration.gini) || is_missing(correlation)
                                       ? missing
                                       : concentration.gini * correlation));
        log.println("Heterogeneity: {}\n", three_decimals(concentration.heterogeneity));
        DisplayOldMatrix(log, concentration.scores, {.w = 9, .d = 3});

        const RecommendedCore core = recommended_core(concentration.scores, order);
        log.println("Recommended core membership: top {} nodes (concentration = {}).", core.size,
                    three_decimals(core.concentration));
        ConcentrationFn.save(log, concentration.scores);
        log.lf();

        simatrix partition(n, 1);
        // Members are indexed by node, not by rank, so row i matches the i-th label of the input.
        for (int i = 1; i <= n; ++i) partition(i, 1) = static_cast<std::int16_t>(core.members[i]);
        partition.rdvn = x.rdvn;
        partition.title = "Core/Periphery partition of " + InputFn.text();
        partition.save(PartitionFn.text());

        // The pattern is built from the scores alone and carries no labels, so it takes those of
        // the input before it is shown and saved.
        expected.rdvn = x.rdvn;
        expected.cdvn = x.cdvn;
        expected.title = "Expected Values";
        DisplayOldMatrix(log, expected, {.w = 0, .d = 3});
        // This name is fixed in the code and does not follow the output names entered in the
        // dialog.
        save_dataset(OutputPath("expected"), expected);
        OutputFn.saved(log);
        // Reached only if nothing above has thrown, so a failed run leaves the remembered dataset
        // as it was.
        settings.LastDataset = InputFn.text();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:", "no filename given"};
    ui::EditableComboBox DataType{"DataType", "Positive or Negative Data:", {"Positive", "Negative"}, "POSITIVE"};
    ui::EditableComboBox Algorithm{"Algorithm", "Algorithm:", {"Corr", "Distance", "Minres"}, "MINRES"};
    ui::Edit MaxIteration{"MaxIteration", "Max # of iterations:", "1000"};
    ui::YesNoCombo Diagonal{"Diagonal", "Diagonal values valid:", "NO"};
    ui::YesNoCombo Negf{"Negf", "Prevent Negatives:", "YES"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "Coreness"};
    ui::OutputDataset PartitionFn{"PartitionFn", "Output partition:", "CorenessPart"};
    ui::OutputDataset ConcentrationFn{"ConcentrationFn", "Output concentration:", "Concentration"};
};

}  // namespace

void RunContinuousCoreness() { ui::show<TCorenessDlg>(); }

}  // namespace kovalt
