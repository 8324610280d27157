/*
 * Runs the node-level regression from a dialog: it reads the chosen columns, reports and saves the
 * correlations and their inverse, fits the model, and tests it by permutations. The steps write to
 * one log as they go, and a step that cannot continue throws, so what was printed and saved before
 * it remains. The dependent is stored as the last column of the cases, and the coefficients keep
 * the intercept in that same place, which lets one list of labels serve both.
 */
#include <array>

#include "analysis/hypotheses/regression/collinearity.h"
#include "analysis/hypotheses/regression/commands.h"
#include "analysis/hypotheses/regression/node_regression.h"
#include "analysis/hypotheses/ruled_table.h"
#include "base/statistics.h"
#include "base/strings.h"
#include "core/columns.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "dataset/vector_datasets.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/guarded.h"

namespace kovalt {
namespace {

// Larger counts typed into the dialog are cut to this.
constexpr int most_permutations = 32768;

// Called ahead of the step that would divide, with the condition under which its divisor is zero
// or the system cannot be solved.
void refuse_division_by_zero_if(bool would_divide) {
    if (would_divide) throw Error("ERROR: Division by zero in Regression routine.");
}

/// Column j of the cases, sized beforehand: growing them a column at a time would copy them once for each.
void store_variable(tsmat& cases, int j, const tsmat& source, int column) {
    storecol(cases, j, extractcolumn(source, column));
    // Labels are appended while values go to column j, so the columns must be stored in the order
    // 1, 2, 3 for each label to match its column.
    cases.cdvn.append(source.cdvn.labelget(column));
}

// A case counts if each of its cells is valid, the dependent's included.
int complete_cases(const tsmat& cases) {
    return static_cast<int>(std::ranges::count_if(
        one2n(cases.nr()), [&](int q) { return std::ranges::all_of(cases.row(q), is_valid_case); }));
}

void print_model_fit(Log& log, const NodeRegression& fit, const NodeRegressionTest& test) {
    log.put("NOTE: All probabilities based on randomization tests.\n\n\nMODEL FIT\n");
    const RuledTable table(log, {{"", "R-square", 8, 8},
                                 {"Adjusted ", "R-square", 9, 9},
                                 {"", "F Value", 11, 7},
                                 {"One-Tailed", "Probability", 14, 11}});
    table.row(
        {fixed(fit.rsquare, 3), fixed(fit.adjusted_rsquare, 3), fixed(fit.f, 3), fixed(test.rsquare_probability, 3)});
    log.lf(2);
}

void print_coefficients(Log& log, const tstrvec& labels, const NodeRegression& fit, const NodeRegressionTest& test) {
    log.put("REGRESSION COEFFICIENTS\n");
    const RuledTable table(log, {{"", "Independent", 12},
                                 {"Un-stdized", "Coefficient", 15},
                                 {"St'dized", "Coefficient", 12},
                                 {"Proportion", "As Large", 12},
                                 {"Proportion", "As Small", 12},
                                 {"Proportion", "As Extreme", 12}});
    // The intercept is the last element of `b`. Its standardized value is 0 because standardized
    // variables have mean 0, and the row ends there since the permutations do not test it.
    table.row({"Intercept", fixed(fit.b[fit.b.n()], 6), fixed(0, 6)});
    for (int i = 1; i <= fit.beta.n(); ++i) {
        // The names bind by position, so they must follow the order of the fields in
        // `Proportions`.
        const auto [as_large, as_small, as_extreme] = test.coefficients[i];
        table.row({labels[i], fixed(fit.b[i], 6), fixed(fit.beta[i], 6), fixed(as_large, 3), fixed(as_small, 3),
                   fixed(as_extreme, 3)});
    }
    log.lf();
}

// Holds the inputs of the regression and carries it out. Activation notes the output names, `run`
// checks the numbers and opens the log, and `analyse` does the work, handing the cases and the
// inverse from step to step.
class TRegressionDlg final : public ui::Dialog {
public:
    TRegressionDlg() : Dialog("Regression") {
        pick_columns(DepCol, SpeedButton8, InputDep);
        pick_columns(IndCol, SpeedButton7, InputInd);
        add(InputDep, DepCol, InputInd, IndCol, NoPerms, RandomSeed,
            OutputR.echoes("(OUTPUT) Reg. coefficients: ", ui::EchoedAs::typed),
            OutputC.echoes("(OUTPUT) Correlation matrix: ", ui::EchoedAs::typed),
            OutputI.echoes("(OUTPUT) Inverse of corr. matrix: ", ui::EchoedAs::typed), OutputP);
        OutputR.notes_saved("Regression coefficients saved as dataset ", SavedAs::path_column);
        keep_as_typed(OutputP);
        InputInd.on_change([this] {
            // The comparison ends the matter after one round if setting the text reports a change
            // again.
            if (Trim(InputInd.text()) != InputInd.text()) InputInd.set_text(Trim(InputInd.text()));
        });
        NoPerms.on_change([this] {
            const std::optional<int> count = NoPerms.try_integer();
            // Text that yields no integer is replaced too, not just a number that is too large:
            // both 50000 and letters become 32768.
            if (!count || *count > most_permutations) NoPerms.set_integer(most_permutations);
        });
    }

private:
    // The handler keeps references to the two controls, so they must live as long as the button;
    // here all are members of the dialog. If nothing is chosen, the columns stay as they were.
    static void pick_columns(ui::Edit& columns, ui::Button& button, const ui::Edit& dataset) {
        columns.attach(button.hint("Select Labels"));
        button.on_click([&columns, &dataset] {
            if (const auto chosen = ui::select_labels(dataset.text(), Dimension::columns)) columns.set_text(*chosen);
        });
    }

    // The order links each output to its place in `shown_outputs_`, so saving and restoring must
    // both go through this list.
    std::array<ui::OutputDataset*, 4> outputs() { return {&OutputR, &OutputC, &OutputI, &OutputP}; }

    void activate() override {
        for (ui::Edit* input : {&InputDep, &InputInd}) ui::ShowFileName(*input, input->text());
        // Taken at activation, so that `run` can put these names back when a number is refused.
        std::ranges::transform(outputs(), shown_outputs_.begin(),
                               [](const ui::OutputDataset* output) { return output->text(); });
    }

    void run() override {
        // Checked before the log is opened, so a refused number leaves no report.
        if (!StrToIntChecked(NoPerms.text()) || !StrToSmallintChecked(RandomSeed.text())) {
            // The output names are taken after the numbers, so the next showing has those from before.
            for (std::size_t k = 0; k < shown_outputs_.size(); ++k) outputs()[k]->set_text(shown_outputs_[k]);
            return;
        }
        logfile log("Regression");
        log.footer.clear();
        log.putstr("Dependent variable:    ", fmt::format("{}  (column {})", InputDep.text(), DepCol.text()));
        log.putstr("Independent variables: ", fmt::format("{}  (columns {})", InputInd.text(), IndCol.text()));
        log.putstr("# of permutations:", NoPerms.integer());
        log.putstr("Random seed:", RandomSeed.integer());
        ui::echo(log, OutputR, OutputC, OutputI);
        log.lf();
        // A failure shows the report as far as it got; STOP before the permutations shows nothing.
        bool stopped = false;
        // Stopping is caught inside the guard, because it must set the flag that keeps the log
        // closed; other errors pass on to the guard, and the log is shown afterwards.
        ui::guarded([&] {
            try {
                analyse(log);
            } catch (const Stopped&) {
                stopped = true;
                ui::note_run_stopped();
            }
        });
        if (!stopped) log.browse();
    }

    void analyse(Log& log) const {
        const RegressionCases cases = LoadRegressionData(log);
        const tdmat inverse = report_correlations(log, cases);
        // As many cases as variables leave no degree of freedom: 4 cases with 3 independents give
        // 4 - 3 - 1 = 0, by which the fit would divide. Coming after the correlations, the check
        // lets them and their inverse be reported first.
        refuse_division_by_zero_if(cases.n() == cases.dependent());
        const NodeRegression fit = node_regression(cases, inverse);

        tstrvec labels = cases.values().cdvn;
        // The coefficients have the intercept where the cases have the dependent, so replacing
        // that one label makes the list fit them.
        labels[cases.dependent()] = "Intercept";
        // Saved before the permutations start, so the coefficients are already stored if the test
        // is stopped.
        WriteVectorDataset(
            OutputR.text(), fit.b,
            {.element_labels = labels, .vector_label = "COEF", .title = "Unstandardized regression coefficients"});

        const Waiting waiting("Calculating ....");
        const NodeRegressionTest test =
            test_node_regression(cases, inverse, NoPerms.integer(), RandomSeed.integer(), system_generator);
        print_model_fit(log, fit, test);
        print_coefficients(log, labels, fit, test);
        // Either NONE or an empty name means that no predicted values are wanted.
        if (OutputP.text() != "NONE" && !OutputP.empty()) {
            save_dataset(OutputPath(OutputP.text()), smatrix(predicted_values(cases, fit.b)));
        }
        OutputR.saved(log);
    }

    RegressionCases LoadRegressionData(Log& log) const {
        const tsmat x = load_dataset(InputInd.text());
        const tsmat y = load_dataset(InputDep.text());
        // Rows are matched by position, not by label, so equal counts are the one thing checked
        // here.
        if (x.nr() != y.nr()) throw Error("ERROR: Independent and dependent variables are not the same size.");
        const tivec y_columns = listed_columns(DepCol.text(), y, InputDep.text());
        if (y_columns.isempty()) throw Error("ERROR: No dependent column specified.");

        tsmat cases;
        // The row labels come from the independent dataset if it has any, otherwise from the
        // dependent one.
        cases.rdvn = x.rdvn.hasval() ? x.rdvn : y.rdvn;
        const tivec x_columns = listed_columns(IndCol.text(), x, InputInd.text());
        // One column more than the independents, for the dependent that `RegressionCases` expects
        // last.
        cases.reallocsize(x.nr(), x_columns.n() + 1);
        int stored = 0;
        for (const int j : x_columns) store_variable(cases, ++stored, x, j);
        // Of several dependent columns listed, the first is used: 3 for a list of 3 and 5.
        store_variable(cases, ++stored, y, y_columns[1]);

        const int complete = complete_cases(cases);
        // Logged before the refusal below, so the report shows how many cases were complete.
        log.println("Number of observations: {}", complete);
        if (complete < cases.nr()) throw Error("This routine does not yet handle missing values.");
        return RegressionCases(std::move(cases));
    }

    /// Prints and saves them, and saves and returns their inverse.
    tdmat report_correlations(Log& log, const RegressionCases& cases) const {
        const tdmat correlations = while_waiting([&] { return cases.correlations(); });
        display(log, correlations, {.w = 7, .d = 3});
        const std::vector<bool> determined = cases.determined_independents();
        const tstrvec& labels = cases.values().cdvn;
        std::vector<std::string> names;
        for (int j = 1; j <= cases.independents(); ++j) names.push_back(labels.labelget(j));
        // Printed before the inversion, which throws when an independent is determined, so the
        // report already names the culprits.
        if (const std::string note = collinearity_note(names, determined); !note.empty()) log.println("{}\n", note);
        // The matrix has been displayed by now but is not saved if this throws. Without an
        // independent there is nothing to invert, and a constant one has a spread of 0, by which
        // the fit would divide.
        refuse_division_by_zero_if(cases.independents() == 0 || cases.has_constant_independent());
        save_dataset(OutputC.text(), correlations, older_conventions());

        // Stricter by one case further on: with 3 independents, 3 cases stop here, 4 get as far as
        // the saved inverse, and 5 are fitted.
        refuse_division_by_zero_if(cases.n() < cases.dependent());
        const auto [inverse, determinant] = invert_independents(correlations, determined);
        save_dataset(OutputI.text(), inverse, older_conventions());
        log.println("Determinant = {}\n", fixed(determinant, 8));
        return inverse;
    }

    ui::InputDataset InputDep{"InputDep", "Dependent dataset:"};
    ui::Edit DepCol{"DepCol", "Dependent column #:", "1"};
    ui::Button SpeedButton8{"SpeedButton8", "L"};
    ui::InputDataset InputInd{"InputInd", "Independent dataset:"};
    ui::Edit IndCol{"IndCol", "Independent column #s:", "ALL"};
    ui::Button SpeedButton7{"SpeedButton7", "L"};
    ui::Edit NoPerms{"NoPerms", "No of random permutations:", "10000"};
    ui::SeedEdit RandomSeed{"RandomSeed", "Random Seed:"};
    ui::OutputDataset OutputR{"OutputR", "(Output) Regression Coefficients:", "Coefs"};
    ui::OutputDataset OutputC{"OutputC", "(Output) Correlation Matrix:", "RegCorr"};
    ui::OutputDataset OutputI{"OutputI", "(Output) Inverse of correlation matrix:", "RegInv"};
    ui::OutputDataset OutputP{"OutputP", "(Output) Predicted values and residuals:", "PredVals"};
    std::array<std::string, 4> shown_outputs_;
};

}  // namespace

void RunNodeRegression() { ui::show<TRegressionDlg>(); }

}  // namespace kovalt
