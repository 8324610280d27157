/*
 * Runs a singular value decomposition on the matrices of a dataset, with the settings taken from a
 * form. run() turns the form's texts into options, opens the report and hands decompose() as a
 * callback to decompose_each_and_save, which calls it for one matrix at a time and saves the
 * collected factors under the names in the output boxes. decompose() writes its part of the report
 * before it gives its factors back, so the report follows the order of the matrices. The report is
 * shown only if the input was accepted.
 */
#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/scaling/score_tables.h"
#include "base/number_text.h"
#include "core/matrix_tests.h"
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

constexpr std::string_view asterisks = "**************************************************************";

// The switch has no default case, so a compiler that checks enum switches can point out a newly
// added scaling. The axes, like a value outside the enumerators, reach the last return.
std::string_view method_text(SvdScaling scaling) {
    switch (scaling) {
        case SvdScaling::coordinates: return "Principal Coordinates (vectors multiplied by singular values)";
        case SvdScaling::loadings: return "Factor Loadings (vectors multiplied by sqrt of singular values)";
        case SvdScaling::axes: break;
    }
    return "Principal Axes (vectors not rescaled at all)";
}

// Prints one line for each entry of `fits`, where index 0 is rank 1: three entries give ranks 1, 2
// and 3. The dataset named at the end is written later, when the factors of all matrices are saved
// together.
void print_reconstruction(Log& log, const std::vector<RankFit>& fits, const std::string& name) {
    log.println("RECONSTRUCTION\n");
    // The widths 5, 10, 10 and 12 are repeated in the heading, the rules and the rows; they must
    // change together or the columns no longer line up.
    log.println("{:>5}{:>10}{:>10}{:>12}", "Rank", "S.V. %", "R-Squared", "Chi-Squared");
    log.println("{:>5}{:>10}{:>10}{:>12}", "====", "======", "=========", "===========");
    for (std::size_t k = 0; k < fits.size(); ++k) {
        const RankFit& fit = fits[k];
        log.println("{:>5}{:>10.5f}{:>10.3f}{:>12.1f}", k + 1, fit.percent, fit.r_squared, fit.chi_square);
    }
    log.lf();
    log.println("Reconstructed matrix saved in file {}\n\n", name);
}

class TSVDDialog final : public ui::Dialog {
public:
    TSVDDialog() : Dialog("SVD", 3040) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, NoFactors, HowToScale, Reconstruct, OutputRow.echoes("Row Scores Matrix:", ui::EchoedAs::typed),
            OutputCol.echoes("Col Scores Matrix:", ui::EchoedAs::typed),
            OutputSV.echoes("Singular Values Matrix:", ui::EchoedAs::typed),
            OutputMat.echoes("Reconstructed Matrix:", ui::EchoedAs::typed),
            OutputComb.echoes("Combined Scores Matrix:", ui::EchoedAs::typed), prefix);
        propose(InputFn);
        // Each output name is tied to the input's name with a suffix of its own, so the five
        // datasets made from one input stay apart.
        OutputRow.follow(InputFn, "-rscores");
        OutputCol.follow(InputFn, "-cscores");
        OutputSV.follow(InputFn, "-sing");
        OutputMat.follow(InputFn, "-recon");
        OutputComb.follow(InputFn, "-rcscores");
    }

private:
    // The number of factors and the rebuild choice are converted before the log is opened, so a
    // text that does not convert ends the run without a report. The scaling is read here too but
    // tested only after the datasets have been echoed.
    void run() override {
        const auto count = StrToSmallintChecked(NoFactors.text());
        if (!count) return;
        const auto rebuild = StrToBoolChecked(Reconstruct.text());
        if (!rebuild) return;
        const std::optional<SvdScaling> scaling = HowToScale.read();

        logfile log("Singular Value Decomposition");
        ui::echo(log, InputFn, OutputRow, OutputCol, OutputSV, OutputMat, OutputComb);
        log.lf();
        if (!scaling) return;
        log.putstr("Method:", method_text(*scaling));
        log.lf(2);

        const SvdOptions options{.factors = *count, .rebuild = *rebuild, .scaling = *scaling};
        // The callback holds locals by reference, which works because it is used only during this
        // call. An empty `rebuilt` name means no rebuilt matrices, so it has to agree with
        // options.rebuild, the condition under which decompose() labels them.
        const bool saved = decompose_each_and_save(
            log, InputFn.text(), [&](tsmatds& input, int k) { return decompose(log, input, k, options); },
            {.rows = OutputRow.text(),
             .columns = OutputCol.text(),
             .values = OutputSV.text(),
             .combined = OutputComb.text(),
             .rebuilt = *rebuild ? OutputMat.text() : std::string(),
             .prefix = prefix.text(),
             .values_title = "Singular values from correspondence analysis of " + InputFn.text()});
        if (!saved) return;
        log.browse();
    }

    Factors decompose(Log& log, tsmatds& input, int k, const SvdOptions& options) const {
        const tsmat a = input.take_matrix();
        print_layer_banner(log, input, k, InputFn.text(), asterisks);
        if (has_missing(a)) {
            show_warning("Warning: data contain missing values. These have been recoded to matrix average.");
        }
        SingularScores scores = while_waiting([&] { return singular_scores(a, options); });
        const Svd& svd = scores.svd;
        Factors& factors = scores.factors;
        log.println("Matrix rank is {}\n", svd.rank);
        // With no factor there is nothing to label, print or save, so the run stops here, after
        // the rank has been reported.
        if (factors.count <= 0) throw Error("ERROR: Matrix rank is zero.");
        // The rebuilt matrix stands for the same rows and columns as the input, so it takes both
        // label lists before the factors are handed back for saving.
        if (options.rebuild) {
            factors.rebuilt.rdvn = input.rdvn;
            factors.rebuilt.cdvn = input.cdvn;
            print_reconstruction(log, scores.fits, OutputMat.text());
        }
        return print_factor_scores(log, scores, input, 10, 5);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoFactors{"NoFactors", "No of factors to save:", "3"};
    // Two of the full method names begin with "principal", so their patterns run on to the next
    // letter: "Principal Coordinates" is told from "Principal Axes" by its c, while the short list
    // entries need one letter.
    ui::KeywordCombo<SvdScaling> HowToScale{
        "HowToScale",
        "How to scale row and col scores:",
        {"Coordinates", "Loadings", "Axes"},
        "Axes",
        {{"principal c|C", SvdScaling::coordinates}, {"L", SvdScaling::loadings}, {"principal a|A", SvdScaling::axes}}};
    ui::YesNoCombo Reconstruct{"Reconstruct", "Reconstruct matrix from factors:", "No", ui::FirstItem::no};
    ui::OutputDataset OutputRow{"OutputRow", "(Output) File to contain row scores:", "RScores"};
    ui::OutputDataset OutputCol{"OutputCol", "(Output) File to contain col scores:", "CScores"};
    ui::OutputDataset OutputSV{"OutputSV", "(Output) File to contain singular values:", "Eigen"};
    ui::OutputDataset OutputMat{"OutputMat", "(Output) File to contain reconstructed matrix:", "Recon"};
    ui::OutputDataset OutputComb{"OutputComb", "(Output) File to contain combined scores:", "RCScores"};
    ui::Edit prefix{"prefix", "Prefix to add to column scores:"};
};

}  // namespace

void RunSVD() { ui::show<TSVDDialog>(); }

}  // namespace kovalt
