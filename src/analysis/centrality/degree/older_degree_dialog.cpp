/*
 * Offers the older degree measures, with one table and one summary for each matrix of the dataset.
 * The run settles the two yes-or-no answers, opens the data and writes the log's heading, then
 * analyse computes, saves and prints relation by relation. The chosen model matters throughout: it
 * decides the columns, the number of centralizations and whether concentration can be reported.
 * The entry point hands the dialog a dataset before showing it.
 */
#include "analysis/centrality/degree/commands.h"
#include "analysis/centrality/degree/older_degree.h"
#include "base/settings.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix_ops.h"
#include "numeric/statistics/measure_statistics.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// A proportion of 0.25 is shown as 25 percent. A missing one gives the configured text without a
// percent sign.
std::string percent(double proportion, int decimals) {
    return is_missing(proportion) ? settings.missing_text : FloatToStrDecimals(100 * proportion, decimals) + '%';
}

// The branch must agree with the model that produced degrees. Only the symmetric model has the
// column of shares that degree_concentration looks up, and only the asymmetric one has a second
// centralization.
void put_summary(Log& log, const OlderDegrees& degrees, DegreeModel model) {
    if (model == DegreeModel::symmetric) {
        const DegreeConcentration concentration = degree_concentration(degrees);
        log.println("\nNetwork Centralization = {}", percent(degrees.centralizations[0], 2));
        log.println("Blau Heterogeneity = {}.  Normalized (IQV) = {}\n", percent(concentration.sum_of_squares, 2),
                    percent(concentration.normalized, 2));
    } else {
        log.println("Network Centralization (Outdegree) = {}", percent(degrees.centralizations[0], 3));
        log.println("Network Centralization (Indegree) = {}\n", percent(degrees.centralizations[1], 3));
    }
    // With ties of 0 and 1 the largest is 1, and the remarks on valued data are left out.
    if (degrees.largest_tie <= 1) return;
    log.put("Note: For valued data, the normalized centrality may be larger than 100.");
    log.put("      Also, the centralization statistic is divided by the maximum value in the input dataset.");
    log.lf();
}

class OlderDegreeDialog final : public ui::Dialog {
public:
    OlderDegreeDialog() : Dialog("  Degree Centrality", 4130) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, Symmetric, DiagonalValid, Output);
        Output.follow(InputFn, "-deg");
        Output.notes_saved("Actor-by-centrality matrix saved as dataset ");
        propose(InputFn);
        ask_again_after_error();
    }

    // Proposes a dataset for the input box. A name that is already there stays unless the setting
    // for smart default names is on.
    void offer(const std::string& dataset) {
        if (!InputFn.empty() && !settings.SmartDefaultNames) return;
        // Output follows InputFn, so setting the input can rewrite the output name. It is kept
        // here and put back afterwards.
        const std::string output = Output.text();
        InputFn.set_text(dataset);
        Output.set_text(output);
    }

private:
    void run() override {
        const bool symmetric = Symmetric.settle(ui::AnswerShown::as_item);
        const bool diagonal_valid = DiagonalValid.settle(ui::AnswerShown::as_item);
        auto m = open_square<smatrix>(InputFn.text());

        logfile log(symmetric ? "Halden's Degree Centrality Measures:" : "Halden's Degree Centrality Measures");
        log.footer.clear();
        log.putstr("Diagonal valid?", diagonal_valid);
        log.putstr("Model:", symmetric ? "SYMMETRIC" : "ASYMMETRIC");
        ui::echo(log, InputFn);
        log.lf();
        analyse(log, m, symmetric ? DegreeModel::symmetric : DegreeModel::asymmetric, diagonal_if(diagonal_valid));
        Output.saved(log);
        log.browse();
    }

    void analyse(Log& log, smatrix& m, DegreeModel model, Diagonal diagonal) const {
        const bool asymmetric = model == DegreeModel::asymmetric;
        m.mdvn.returnblank = true;
        DatasetWriter writer(Output.text(), older_conventions());
        // Each relation is computed, written and printed before the next one is taken up, so only
        // one table of results is held at a time.
        for (const int k : m.matrices()) {
            if (m.nm() > 1) log.println("{}Relation {}: {}\n", asymmetric ? "\n" : "", k, m.mdvn.labelget(k));
            OlderDegrees degrees = older_degrees(m.take_matrix(), model, diagonal);
            tsmat& table = degrees.table;
            table.rdvn = m.rdvn;
            table.setnm(m.nm());
            if (asymmetric) table.mdvn = m.mdvn;
            // Appended before the sort below, so the saved rows keep the order of the input.
            writer.append(table);

            // Sorts by raw degree, or raw outdegree in the asymmetric model. With several
            // relations the rows keep the input order, so a node stands in the same place in each
            // printed table.
            if (m.nm() == 1) sortrows(table, 1, Order::descending);
            display(log, table, {.w = 13});
            print_measure_statistics(log, table, {.w = 13, .tit = "DESCRIPTIVE STATISTICS"});
            // The rows may have been sorted by now. That does not disturb the summary, since a sum
            // of squared shares is the same in any order.
            put_summary(log, degrees, model);
        }
        writer.finish();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::YesNoCombo Symmetric{"Symmetric", "Treat data as symmetric:", "No", ui::FirstItem::no};
    ui::YesNoCombo DiagonalValid{"Diagonal", "Include diagonal values?", "No", ui::FirstItem::no};
    ui::OutputDataset Output{"Output", "Output dataset:", "HaldenDegree"};
};

}  // namespace

void RunDegreeCentralityOld() {
    // The offer comes before the dialog is shown, so that the dataset last used from the menu can
    // already stand in the input box.
    ui::remembered<OlderDegreeDialog>().offer(settings.LastMenuDataset);
    ui::show<OlderDegreeDialog>();
}

}  // namespace kovalt
