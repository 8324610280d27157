/*
 * Runs correspondence analysis on the matrices of a dataset and saves row, column and combined
 * scores, singular values and, on request, a reconstruction. The dialog turns its fields into one
 * set of options, then hands a callback to decompose_each_and_save, which supplies the input and
 * the layer to analyse. For a layer, the callback summarizes the cells, rejects tables the method
 * cannot handle, computes the scores and prints them, and returns the factors to be saved. An
 * unusable table raises an Error, while missing cells and nearly empty rows or columns only cause
 * warnings.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/scaling/score_tables.h"
#include "base/number_text.h"
#include "dataset/dataset.h"
#include "numeric/scaling/factor_table.h"
#include "numeric/scaling/singular_scores.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view asterisks = "********************************";

std::string_view method_name(CorrespondenceScaling method) {
    switch (method) {
        case CorrespondenceScaling::coordinates: return "Principal Coordinates";
        case CorrespondenceScaling::weighted_optimal: return "Weighted Optimal Scores";
        case CorrespondenceScaling::optimal: return "Optimal Scores";
        case CorrespondenceScaling::cgs: return "Carroll-Green-Schaffer Coordinates";
        // Leaves the switch for the return below, which also answers for a value outside the
        // enumeration.
        case CorrespondenceScaling::axes: break;
    }
    return "Principal Axes";
}

// Density is the mean of the cells that are present, not the share of filled cells: a total of 12
// over 8 present cells prints 1.500. The division needs at least one present cell, which analyse
// checks before calling.
void print_summary(Log& log, const CellSummary& s) {
    log.println("{:>11}{:>11}{:>11}{:>11}{:>11}", "Minimum ", "Maximum ", "Sum    ", "# of cells", "density ");
    const std::string rule(10, '-');
    log.println("{:>11}{:>11}{:>11}{:>11}{:>11}", rule, rule, rule, rule, rule);
    log.println("{:>11.3f}{:>11.3f}{:>11.3f}{:>11}{:>11.3f}\n", s.least, s.largest, s.total, s.present,
                s.total / s.present);
}

void print_reconstruction(Log& log, const std::vector<RankFit>& fits, float least, const std::string& name) {
    log.println("RECONSTRUCTION\n");
    log.println("{:>5}{:>7}{:>10}{:>12}", "Rank", "S.V. %", "R-Squared", "Chi-Squared");
    log.println("{:>5}{:>7}{:>10}{:>12}", "====", "======", "=========", "===========");
    // The entry at index k describes the fit using k + 1 factors, so the first line printed is
    // rank 1.
    for (std::size_t k = 0; k < fits.size(); ++k) {
        const RankFit& fit = fits[k];
        log.println("{:>5}{:>7.3f}{:>10.3f}{:>12.1f}", k + 1, fit.percent, fit.r_squared, fit.chi_square);
    }
    log.lf();
    // A single zero cell is enough to trigger this, as least is the smallest cell of the table.
    if (least < 1e-7) log.put("WARNING: very small values in data matrix can screw up chi-squares.");
    log.println("Reconstructed matrix saved in file {}\n", name);
}

class TCorrespondenceDlg final : public ui::Dialog {
public:
    TCorrespondenceDlg() : Dialog("Correspondence") {
        InputFn.echoes("Input dataset: ");
        add(InputFn, HowToScale, NoFactors, Reconstruct, KeepTrivial, OutputRow, OutputCol, OutputSV, OutputMat,
            OutputComb);
        propose(InputFn);
    }

private:
    void run() override {
        // The three texts are converted before the log is created, so one that does not convert
        // ends the command without leaving a report behind.
        const auto wanted = StrToSmallintChecked(NoFactors.text());
        if (!wanted) return;
        const auto rebuild = StrToBoolChecked(Reconstruct.text());
        if (!rebuild) return;
        const auto trivial = StrToBoolChecked(KeepTrivial.text());
        if (!trivial) return;
        const std::optional<CorrespondenceScaling> method = HowToScale.read();

        logfile log("Correspondence Analysis");
        ui::echo(log, InputFn);
        // Unlike the checks above, this one comes after the log is opened and the input is echoed.
        if (!method) return;
        log.putstr("Method:", method_name(*method));
        log.lf(2);

        const CorrespondenceOptions options{
            .factors = *wanted, .rebuild = *rebuild, .keep_trivial = *trivial, .scaling = *method};
        // The callback refers to log and options, which live in this function, so it must not be
        // kept beyond this call. The dataset name for the reconstruction is passed on only if
        // rebuilding was asked for.
        const bool saved = decompose_each_and_save(
            log, InputFn.text(), [&](tsmatds& input, int k) { return analyse(log, input, k, options); },
            {.rows = OutputRow.text(),
             .columns = OutputCol.text(),
             .values = OutputSV.text(),
             .combined = OutputComb.text(),
             .rebuilt = *rebuild ? OutputMat.text() : std::string(),
             .values_title = "Singular values from correspondence analysis of " + InputFn.text()});
        // The report is shown only if saving succeeded.
        if (!saved) return;
        log.browse();
    }

    Factors analyse(Log& log, tsmatds& input, int layer, const CorrespondenceOptions& options) const {
        const tsmat a = input.take_matrix();
        print_layer_banner(log, input, layer, InputFn.text(), asterisks);
        const CellSummary cells = summarize_cells(a);
        // Must precede print_summary, which divides by the number of present cells.
        if (cells.present == 0) throw Error("ERROR: No non-missing cells");
        print_summary(log, cells);
        // Tested before single cells are, so the message depends on the sum: a table adding up to
        // -3 stops here, while one adding up to 5 with a cell of -1 passes and is rejected by the
        // next test.
        if (cells.total < 1e-7) throw Error("ERROR: Matrix sum is not positive.");
        // Masses and the chi-square distances they weigh are square roots of proportions of the table.
        if (cells.least < 0)
            throw Error(
                fmt::format("ERROR: {} has a negative cell, {}; correspondence analysis needs a table of counts "
                            "or other amounts that are not negative.",
                            InputFn.text(), FloatToStr(cells.least)));
        // A 3 by 4 table with 11 present cells gets this warning, and the analysis goes on.
        if (cells.present < a.nr() * a.nc()) {
            show_information("WARNING: Matrix contains missing values. They will be replaced with the overall mean.");
        }
        CorrespondenceScores analysed = while_waiting([&] { return correspondence_scores(a, cells, options); });
        // Rows and columns close to zero are only reported; the analysis is already done and its
        // scores are kept.
        for (const int i : analysed.light_rows) log.println("WARNING:  Row {} is approximately zero.", i);
        for (const int j : analysed.light_columns) log.println("WARNING:  Column {} is approximately zero.", j);
        const Svd& svd = analysed.scores.svd;
        // A reference into analysed, so the labels set on the reconstruction below are part of the
        // scores passed to print_factor_scores.
        Factors& factors = analysed.scores.factors;
        log.println("\nMatrix rank is {}\n", svd.rank);
        // The rank is printed first, so the log shows it even when there are no factors to go on
        // with.
        if (factors.count <= 0) throw Error("ERROR: Matrix rank is zero, cannot proceed.");
        if (options.rebuild) {
            // The reconstruction has the shape of the input table, so it takes over the input's
            // row and column labels.
            factors.rebuilt.rdvn = input.rdvn;
            factors.rebuilt.cdvn = input.cdvn;
            print_reconstruction(log, analysed.scores.fits, cells.least, OutputMat.text());
        }
        return print_factor_scores(log, analysed.scores, input, 7, 3);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    // Coordinates and CGS both begin with c, so their keywords need a second letter to tell them
    // apart. Weighted optimal scores have a keyword, w, but no item of their own in the list.
    ui::KeywordCombo<CorrespondenceScaling> HowToScale{"HowToScale",
                                                       "How to scale row and col scores:",
                                                       {"Coordinates", "CGS", "Optimal", "Axes"},
                                                       "COORDINATES",
                                                       {{"co|cr", CorrespondenceScaling::coordinates},
                                                        {"w", CorrespondenceScaling::weighted_optimal},
                                                        {"o", CorrespondenceScaling::optimal},
                                                        {"cg", CorrespondenceScaling::cgs},
                                                        {"a", CorrespondenceScaling::axes}}};
    // Held as text and converted in run, where the number has to fit a small integer.
    ui::Edit NoFactors{"NoFactors", "No of factors to save:", "3"};
    ui::YesNoCombo Reconstruct{"Reconstruct", "Reconstruct matrix from factors:", "NO", ui::FirstItem::no};
    ui::YesNoCombo KeepTrivial{"KeepTrivial", "Keep the trivial first factor:", "NO", ui::FirstItem::no};
    ui::OutputDataset OutputRow{"OutputRow", "(Output) File to contain row scores:", "CorrespondenceRScores"};
    ui::OutputDataset OutputCol{"OutputCol", "(Output) File to contain col scores:", "CorrespondenceCScores"};
    ui::OutputDataset OutputSV{"OutputSV", "(Output) File to contain singular values:", "CorrespondenceEigen"};
    ui::OutputDataset OutputMat{"OutputMat", "(Output) File to contain reconstructed matrix:", "CorrespondenceRecon"};
    ui::OutputDataset OutputComb{"OutputComb", "(Output) File to contain combined scores:", "CorrespondenceRCScores"};
};

}  // namespace

void RunCorrespondence() { ui::show<TCorrespondenceDlg>(); }

}  // namespace kovalt
