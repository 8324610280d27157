/*
 * Fits the P1 model to a single square matrix of ties and reports it. fit_p1 does all the
 * estimation; the form prints the fit, saves the actor parameters and expected values, and derives
 * residuals by subtracting the expected values from the data. The residuals are saved as they are,
 * then made symmetric in place and clustered. That order matters, since the directed residuals are
 * gone after the symmetrizing step.
 */
#include "analysis/hypotheses/dyadic/commands.h"
#include "analysis/hypotheses/dyadic/p1_model.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "numeric/clustering/clustering_report.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

// Narrows a matrix of doubles to float for printing and saving. The labels come from another
// matrix, which must have the same rows and columns; here it is the input.
tsmat single(const tdmat& m, const tsmat& labels_from, std::string_view title) {
    tsmat result(m.nr(), m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) result(i, j) = static_cast<float>(m(i, j));
    }
    result.rdvn = labels_from.rdvn;
    result.cdvn = labels_from.cdvn;
    result.title = title;
    return result;
}

class TP1Dialog final : public ui::Dialog {
public:
    TP1Dialog() : Dialog("P1", 3170) {
        add(InputFn.button("SpeedButton1"), OutputPar.button("SpeedButton2"), OutputExp.button("SpeedButton3"),
            OutputRes.button("SpeedButton4"), OutputPart.button("SpeedButton5"));
        OutputPar.notes_saved("Alpha and Beta coefficients saved as dataset ");
        OutputExp.notes_saved("Expected values saved as dataset ");
        OutputRes.notes_saved("Residuals saved as dataset ");
        for (ui::OutputDataset* output : {&OutputPar, &OutputExp, &OutputRes, &OutputPart}) {
            output->hint("Enter filename to hold sorted matrix");
        }
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void run() override {
        const std::string name = InputFn.text();
        logfile log("P1", "");
        log.dataset(name);
        log.lf(2);
        const tsmat x = load_dataset(name);
        if (!x.IsSquare()) throw Error(fmt::format("ERROR: File {} does not contain a square matrix.", name));
        // More than one matrix is refused outright, since the model describes one network. The
        // check precedes the fit, so nothing has been saved when it fails.
        if (DatasetDimensions(name).value_or(DatasetShape{}).nm > 1) {
            throw Error(fmt::format("ERROR: File {} must only contain one matrix.", name));
        }
        // Throws for a cell off the diagonal other than 0 or 1, or when the last actor lacks the
        // degrees the model needs; in that case no output is written.
        const P1Fit fit = while_waiting([&] { return fit_p1(x); });

        log.println("{}{}", PadLeft("G-Square", 9), PadLeft("DF", 9));
        log.println("{0}{0}", PadLeft("--------", 9));
        log.println("{}{}\n", FloatToStrPad(fit.gsquare, 9, 2), IntToStrPad(fit.df, 9));
        log.println("Theta = {}", FloatToStrPad(fit.theta, 7, 4));
        log.println("Rho   = {}\n", FloatToStrPad(fit.rho, 7, 4));

        // One row per actor, in input order. An actor whose alpha or beta could not be estimated
        // has the missing value there, so the rows still line up with the labels.
        tsmat parameters(x.nr(), 2);
        parameters.cdvn = {"Alpha", "Beta"};
        parameters.rdvn = x.rdvn;
        parameters.title = "Expansiveness and Popularity Parameters";
        for (int i = 1; i <= x.nr(); ++i) {
            parameters(i, 1) = static_cast<float>(fit.alpha[i]);
            parameters(i, 2) = static_cast<float>(fit.beta[i]);
        }
        DisplayMatrix(log, parameters, {.w = 0, .d = 3});
        save_dataset(OutputPar.text(), parameters);

        const tsmat expected = single(fit.expected, x, "P1 Expected Values");
        DisplayMatrix(log, expected, {.w = 5, .d = 2});
        save_dataset(OutputExp.text(), expected);
        // Starts as a copy of the expected values to take over the size and labels; the title and
        // each cell are then replaced.
        tsmat residuals = expected;
        residuals.title = "RESIDUALS";
        for (int i = 1; i <= x.nr(); ++i) {
            // The model says nothing of an actor's tie to itself, so the diagonal is set to 0
            // whatever the input holds there. A tie present where 0.7 was expected leaves 0.3, an
            // absent one leaves -0.7.
            for (int j = 1; j <= x.nc(); ++j) residuals(i, j) = i == j ? 0 : x(i, j) - expected(i, j);
        }
        DisplayMatrix(log, residuals, {.w = 5, .d = 2});
        save_dataset(OutputRes.text(), residuals);
        for (int i = 2; i <= x.nr(); ++i) {
            // Clustering needs one value per pair, and the larger of the two is taken: residuals
            // of 0.3 and -0.2 both become 0.3. The larger is by sign and not by size, so -0.7 and
            // 0.1 become 0.1.
            for (int j = 1; j < i; ++j) residuals(i, j) = residuals(j, i) = std::max(residuals(i, j), residuals(j, i));
        }
        OutputExp.saved(log);
        OutputRes.saved(log);
        log.println("Partition indicator matrix saved as dataset {}\n", OutputPart.text());
        JohnsonClustering(log, residuals, OutputPart.text(),
                          {.title = "Hierarchical Clustering of Symmetrized Residuals"});
        // Has to follow the clustering, as it draws from the partition dataset named there.
        if (settings.Dendrograms) ShowDendrogram(OutputPart.text(), DiagramKind::dendrogram);
        OutputPar.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputPar{"OutputPar", "(Output) Parameter dataset:", "Alphabet"};
    ui::OutputDataset OutputExp{"OutputExp", "(Output) Expected values:", "P1Expect"};
    ui::OutputDataset OutputRes{"OutputRes", "(Output) Residual Values", "P1Resid"};
    ui::OutputDataset OutputPart{"OutputPart", "(Output) Partition:", "P1Part"};
};

}  // namespace

void RunP1() { ui::show<TP1Dialog>(); }

}  // namespace kovalt
