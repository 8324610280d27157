/*
 * Places the nodes of a square network on a continuous scale of trophic levels and derives the tie
 * values that those levels predict. validate turns the form's texts into numbers and flags, and
 * run uses them to draw a random start, fit the levels and describe them. The levels are saved
 * first, then the matrix is overwritten with the expected ties and saved beside them. Whatever
 * needs the observed ties, such as the correlation, therefore has to come before that step.
 */
#include <cmath>

#include "analysis/positions/search/blockmodel_report.h"
#include "analysis/positions/search/commands.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/older_matrix.h"
#include "numeric/scaling/trophic_levels.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "platform/paths.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TAskTrophicLevel final : public ui::Dialog {
public:
    TAskTrophicLevel() : Dialog("ContinuousTrophic Level") {
        add(InputFn.echoes("Input dataset: "), DataType, Algorithm, MaxIteration, Diagonal, Negf, OutputFn);
        OutputFn.notes_saved("Coreness scores saved as dataset ", SavedAs::path_column);
        MaxIteration.hint("The larger the value, the longer it takes.");
        keep_as_typed(OutputFn);
    }

private:
    void activate() override { ShowDatasetName(InputFn, InputFn.text()); }

    /// Numbers that do not convert warn and count as 0 or NO.
    void validate() override {
        iterations_ = StrToIntChecked(MaxIteration.text()).value_or(0);
        diagonal_ = StrToBoolChecked(Diagonal.text()).value_or(false);
        no_negatives_ = StrToBoolChecked(Negf.text()).value_or(false);
    }

    void run() override {
        // The first letter alone decides, so the default "POSITIVE" and the list entry "Positive"
        // both count as positive.
        const bool positive = left_chars(DataType.text(), 15).starts_with('P');
        // True for a text that begins with E, such as the list's "Exp.". It affects the expected
        // ties alone and is not passed to the fit.
        const bool squared = left_chars(Algorithm.text(), 15).starts_with('E');
        logfile log("Continuous Trophic Level");
        ui::echo(log, InputFn);
        log.lf();

        auto x = load_dataset<smatrix>(InputFn.text());
        if (!x.IsSquare()) {
            ErrorMessage(fmt::format("ERROR: File {} does not contain a square matrix.", InputFn.text()));
            return;
        }
        const int n = x.nr();
        // Comes before trophic_start, which draws from this generator, so repeated runs can begin
        // from different levels.
        system_generator.randomize();
        const TrophicStart start = trophic_start(x, diagonal_, system_generator);
        // The matrix and the starting levels are logged before the check of the total, so they
        // appear in the report even when the run stops there.
        display(log, x, {.w = 0, .d = 0});
        for (const double level : start.levels) log.println("{:.3f}", level);
        log.lf();
        // Without ties there is nothing to fit levels to, so the run ends before the fit and
        // before anything is saved.
        if (start.total == 0) {
            ErrorMessage("ERROR: The network has no tie between two nodes, so it has no levels.");
            return;
        }
        // The lambda is called on the spot, which lets levels be const and closes the waiting
        // message as soon as the fit returns. Negative data asks for centred levels, positive data
        // does not.
        const tevec levels = [&] {
            const Waiting waiting("Calculating ...", Gauge::hidden);
            return fit_trophic_levels(x, start,
                                      {.include_diagonal = diagonal_,
                                       .iterations = iterations_,
                                       .no_negatives = no_negatives_,
                                       .centred = !positive});
        }();

        // One row for each node, with the input's row labels. This copy holds the levels as float
        // for statistics, printing and saving.
        smatrix level_table(n, 1);
        for (int i = 1; i <= n; ++i) level_table(i, 1) = static_cast<float>(levels[i]);
        level_table.rdvn = x.rdvn;
        level_table.cdvn = {"Level"};
        // The diagonal must be included here whatever the user chose: in a table of n rows and one
        // column, cell (1,1) is the first node's level and not a self-tie.
        const tsmat statistics = DescriptiveStatistics(level_table, Diagonal::included);
        double r = TrophicLevelCorrelation(x, levels, diagonal_);
        // An undefined correlation is reported as 0.
        if (is_missing(r)) r = 0;
        log.println("Correlation: {:.3f}", r);
        // Row 1 of the statistics divided by row 2, for example 1.5 / 0.5 = 3.000. The line is
        // left out when the divisor is not above 0.
        if (statistics(2, 1) > 0) log.println("Johnson's Ratio: {:.3f}", statistics(1, 1) / statistics(2, 1));

        display(log, level_table, {.w = 7, .d = 3});
        // If the levels cannot be saved, the run stops here, without the statistics or the
        // expected values.
        if (!saved_or_shown([&] { level_table.save(OutputFn.text()); })) return;
        display(log, statistics, {.w = 7, .d = 3});

        // Overwrites x with the expected ties; the observed values are gone from memory after this
        // call.
        expected_trophic_ties(x, levels, !positive, squared);
        x.title = "Expected Values";
        display(log, x, {.w = 0, .d = 3});
        // Beside the levels, where the user looks for them.
        const std::string expected = join_path(folder_of(OutputFn.text()), "expected");
        (void)saved_or_shown([&] { x.save(expected); });
        // Reached even if saving the expected values failed, since that result is ignored; the
        // levels themselves were saved above.
        OutputFn.saved(log);
        log.browse();
    }

    // These three are set by validate from the form's texts and read in run.
    int iterations_ = 0;
    bool diagonal_ = false;
    bool no_negatives_ = true;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::EditableComboBox DataType{"DataType", "Positive or Negative Data:", {"Positive", "Negative"}, "POSITIVE"};
    ui::EditableComboBox Algorithm{"Algorithm", "Use Corr OR Distance:", {"Corr", "Distance", "Exp."}, "DIST"};
    ui::Edit MaxIteration{"MaxIteration", "Max # of iterations:", "1000"};
    ui::YesNoCombo Diagonal{"Diagonal", "Diagonal values valid:", "NO"};
    ui::YesNoCombo Negf{"Negf", "Prevent Negatives:", "YES"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "TrophicLevel"};
};

}  // namespace

void RunContinuousTrophicLevel() { ui::show<TAskTrophicLevel>(); }

}  // namespace kovalt
