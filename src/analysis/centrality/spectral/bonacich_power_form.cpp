/*
 * Computes beta centrality from a form, by an exact or an iterative method, and saves and displays
 * the scores. A run echoes the options, loads the network, settles beta, computes raw scores and
 * leaves their normalization to power_table. Beta comes from the largest eigenvalue, from the
 * number of nodes or from the user. The beta field and its three buttons are shared state: the
 * run, the eigenvalue button and typing all change them, so text and button must be kept in step.
 */
#include "analysis/centrality/spectral/bonacich_power.h"
#include "analysis/centrality/spectral/centrality_form_choices.h"
#include "analysis/centrality/spectral/commands.h"
#include "core/recode.h"
#include "core/vector_math.h"
#include "dataset/dataset.h"
#include "graph/beta_centrality.h"
#include "graph/spectrum.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// 0.995 / the largest eigenvalue, worked out in the progress window; nothing if that eigenvalue is 0. A strong
/// component that cannot be decomposed is only warned about: the largest eigenvalue of the others still serves.
std::optional<double> find_standard_beta(const tsmat& network) {
    const std::string rule(54, '-');
    report_progress(rule);
    const EigenvalueSearch search = search_largest_real_eigenvalue(network);
    report_progress(search.converged ? "Procedure converged." : "WARNING: lack of convergence.");
    if (search.largest) report_progress("Eigenvalue = " + FloatToStrDecimals(*search.largest, 7));
    std::optional<double> beta;
    // An eigenvalue within 1e-7 of 0 counts as 0, since it is about to be a divisor. An eigenvalue
    // of 2 gives a beta of 0.4975, just under the reciprocal of 0.5. A search that did not
    // converge still yields a beta here, after the warning above.
    if (search.largest && std::abs(*search.largest) > 1e-7) {
        beta = 0.995 / *search.largest;
        report_progress("Reciprocal = " + FloatToStrDecimals(1 / *search.largest, 7));
        report_progress(
            "Beta coefficient must be less than the reciprocal in order for computational methods to match.");
    } else {
        report_progress("Unable to compute eigenvalue.");
    }
    report_progress(rule);
    report_progress(" ");
    return beta;
}

void warn_of_self_ties(Log& log, const tsmat& network) {
    const SelfTies self_ties = self_ties_of(network);
    if (self_ties == SelfTies::unequal) log.put("WARNING: Not all diagonal values are the same.");
    if (self_ties == SelfTies::equal) log.put("WARNING: Diagonal not zero.");
    log.lf();
}

class TBonacichPowerDlg final : public ui::Form {
public:
    TBonacichPowerDlg() : Form(" Beta Centrality / Bonacich Power ", 4180) {
        add(InputFn.button("Inputfnbtn").echoes("Input dataset:"),
            OutputFn.button("Outputfnbtn").echoes("Output dataset:"));
        add(row(pMethod.echoes("Computational method: "), NormalizationMethod),
            pWalkLength.echoes("Maximum walk length:"), positivize);
        add(group("Beta coefficient", betastd, betan,
                  row(betamanual, pBeta.echoes("Beta parameter: "), EigenValueBtn)));
        for (ui::RadioGroup* choice : {&pMethod, &NormalizationMethod}) {
            choice->hint(
                "The correlation between the two methods approaches 1 as maximum walk length increases, but they are "
                "scaled differently and therefore have different absolute values");
            // A change of method enables or disables the walk length and replaces the output name,
            // whatever was typed there.
            choice->on_change([this] {
                activate();
                OutputFn.set_text(iterative() ? "BonacichPower-Iterative" : "BonacichPower-Exact");
            });
        }
        pBeta.hint(
            "Absolute value should be less than reciprocal  of largest eigenvalue in order for iterative method to "
            "make sense");
        // Typing a beta selects the manual button, as otherwise determine_beta would ignore the
        // typed value.
        pBeta.on_change([this] { betamanual.set_checked(true); });
        EigenValueBtn.on_click([this] { get_beta(); });
        NormalizationMethod.on_change(
            [this] { ui::remembered<CentralityFormChoices>().normalization = NormalizationMethod.index(); });
    }

private:
    // Index 1 is the second item of pMethod, so reordering that list would swap the methods.
    bool iterative() const { return pMethod.index() == 1; }
    void activate() override { pWalkLength.set_enabled(iterative()); }
    // The eigenvalue button opens the progress window and does not close it, so that is done when
    // the form closes.
    void closed() override { ui::close_progress_dialog(); }

    // Searches for beta without computing any scores. The result is entered as a manual value, so
    // a later run takes the seven decimals from the field instead of searching again. If no beta
    // is found, the field and the buttons stay as they are.
    void get_beta() {
        if (InputFn.empty()) return ShowMessage("You must set the input filename field first.");
        const tsmat network = load_dataset(InputFn.text());
        ui::show_progress_dialog();
        if (const std::optional beta = find_standard_beta(network)) show_beta(FloatToStrDecimals(*beta, 7), betamanual);
    }

    // The order matters: should setting the text fire the change handler of pBeta, that handler
    // checks betamanual, and the second line then puts the intended button back.
    void show_beta(const std::string& text, ui::RadioButton& choice) {
        pBeta.set_text(text);
        choice.set_checked(true);
    }

    void run() override {
        logfile log("Bonacich power / Beta centrality");
        // The options are echoed before the analysis, so the log holds them even if the analysis
        // fails.
        echo_options(log);
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void echo_options(Log& log) const {
        ui::echo(log, InputFn, OutputFn);
        if (betamanual.checked()) {
            log.putstr("Beta value", pBeta.text());
        } else {
            log.putstr("Beta method", betastd.checked() ? "Standard (0.995/MaxEigen)" : "1/(n-1)");
        }
        // This is the field as it stands before determine_beta fills it in; the value really used
        // is logged by analyse.
        ui::echo(log, pBeta, pMethod);
        if (iterative()) {
            ui::echo(log, pWalkLength);
            log.put("\nImportant note: The Iterative method requires a single largest eigenvalue");
        }
        log.lf();
    }

    void analyse(Log& log) {
        const tsmat network = missing_as_zero(load_dataset(InputFn.text()));
        // Must come before the warning about self-ties, which reads the cell (i, i) of every row.
        require_square(network);
        const ui::ProgressDialog progress;
        report_progress("Data read from disk.");
        warn_of_self_ties(log, network);
        const Waiting waiting("Calculating ...");
        const double beta = determine_beta(network);
        log.putstr("Beta value is ", FloatToStr(beta));
        log.lf();

        // Both methods are asked for raw scores, as power_table needs them for its first column
        // and does the normalizing itself.
        tsvec power = iterative() ? BetaCentralityByPowers(network, beta, pWalkLength.integer_or(0), report_progress)
                                  : BetaCentralityByInverse(network, beta, ScoreNormalization::none, report_progress);
        CloseWaiting();
        // The qualifier is needed because the checkbox member hides the function of the same name.
        // Any change of sign is made before the table is built, so both columns carry it.
        if (positivize.checked()) kovalt::positivize(power);
        tsmat table = power_table(std::move(power), NormalizationMethod.as<PowerNormalization>());
        table.rdvn = network.rdvn;
        save_dataset(OutputFn.text(), table);
        DisplayMatrix(log, table, {.pw = -1});
    }

    // Gives the beta to use and, unless it was entered by hand, shows it in the form. The standard
    // choice returns the full value while the field shows seven decimals; without a usable
    // eigenvalue it returns 0 and the run goes on.
    double determine_beta(const tsmat& network) {
        if (betastd.checked()) {
            const std::optional beta = find_standard_beta(network);
            if (beta) show_beta(FloatToStrDecimals(*beta, 7), betastd);
            return beta.value_or(0);
        }
        if (betan.checked()) {
            // Eleven nodes give 0.1; a single node gives 0 instead of a division by zero.
            const double beta = network.nr() > 1 ? 1.0 / (network.nr() - 1) : 0;
            show_beta(FloatToStr(beta), betan);
            return beta;
        }
        const std::optional beta = pBeta.try_real();
        // Text that is no number ends the analysis here, before any scores are computed or saved.
        if (!beta) throw Error("Not a valid beta value.");
        return *beta;
    }

    ui::InputDataset InputFn{"InputFn", "Input Network Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Power Dataset:", "BonacichPower-Exact"};
    ui::RadioGroup pMethod{
        "pMethod", "Computational Method:", {"Exact (slow for large networks)", "Iterative (for large networks)"}};
    ui::Edit pWalkLength{"pWalkLength", "Maximum Walk Length (longer is more accurate)", "10"};
    ui::RadioGroup NormalizationMethod{
        "NormalizationMethod", "Normalization method",
        ui::Texts(CentralityFormChoices::normalizations.begin(), CentralityFormChoices::normalizations.end()),
        CentralityFormChoices{}.normalization};
    ui::CheckBox positivize{"positivize", "If more negative scores than positive, multiply all scores by -1"};
    ui::RadioButton betastd{"betastd", "Standard (0.995/maxeigen)", true};
    ui::RadioButton betan{"betan", "1/(n-1)"};
    ui::RadioButton betamanual{"betamanual", "Enter value: "};
    ui::Edit pBeta{"pBeta", "", "0"};
    ui::Button EigenValueBtn{"EigenValueBtn", "Get Beta"};
};

}  // namespace

void ShowBonacichPower() { ui::show<TBonacichPowerDlg>(); }

}  // namespace kovalt
