/*
 * Runs a consensus analysis from a form and writes four datasets: agreement, competence, second
 * factor loadings and answer key. Data other than a similarity matrix is first laid out as
 * answers, from which the agreement between respondents is computed; a similarity matrix is taken
 * as that agreement directly. The agreement alone yields the competence scores, and the answers
 * together with those scores yield the key. key_in_shape then folds the flat key back into the
 * layout of the input, so the input must stay loaded until the end.
 */
#include "analysis/hypotheses/consensus/commands.h"
#include "analysis/hypotheses/consensus/consensus.h"
#include "base/number_text.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

tdisplayoptions printed(int decimals) { return {.w = 0, .d = decimals}; }

// Copies a vector into a one-column matrix, narrowing each value to float. The row labels are
// taken as they come, so rows should hold one label per value; run passes the labels of the
// agreement matrix, whose rows are the respondents that were scored.
tsmat one_column(const tevec& values, const tstrvec& rows, std::string label) {
    tsmat m(values.n(), 1);
    for (int i = 1; i <= values.n(); ++i) m(i, 1) = static_cast<float>(values[i]);
    m.rdvn = rows;
    m.cdvn = {std::move(label)};
    return m;
}

/// The key in the input's own shape.
std::optional<tsmat> key_in_shape(const tevec& key, const tsmat3& input, ConsensusLayout layout) {
    const int r = input.nr(), c = input.nc();
    tsmat shaped;
    // Each layout has its own rule for which cells are items and in what order they were numbered.
    // The key is a flat vector counted from 1, so these rules must match the order of the columns
    // in the answers, or values land in the wrong cells.
    switch (layout) {
        case ConsensusLayout::similarity: return std::nullopt;
        case ConsensusLayout::profiles:
            shaped = tsmat(c, input.nm());
            shaped.rdvn = input.cdvn;
            shaped.cdvn = input.mdvn;
            for (int j = 1; j <= input.nm(); ++j) {
                // Items run through the columns of the first matrix, then those of the second, and
                // so on. With c = 10 columns, column 3 of matrix 2 is item (2 - 1) * 10 + 3 = 13.
                for (int k = 1; k <= c; ++k) shaped(k, j) = static_cast<float>(key[(j - 1) * c + k]);
            }
            break;
        default: {
            // Proximities and networks leave the diagonal without an item, so the matrix starts as
            // missing and those cells stay that way. In the matrices layout each cell is
            // overwritten, so its starting value of 0 does not survive.
            shaped = tsmat(r, c, layout == ConsensusLayout::matrices ? 0.f : missing_as<float>);
            shaped.rdvn = input.rdvn;
            shaped.cdvn = input.cdvn;
            shaped.mdvn = {"Key"};
            int item = 0;
            for (int i = 1; i <= r; ++i) {
                for (int k = 1; k <= c; ++k) {
                    // Taken cells are numbered row by row. For a 4 by 4 input, proximities take
                    // the 6 cells below the diagonal, in the order (2,1), (3,1), (3,2), (4,1) and
                    // so on, networks take the 12 cells off the diagonal, and matrices take all
                    // 16.
                    const bool taken = layout == ConsensusLayout::proximities ? k < i
                                       : layout == ConsensusLayout::networks  ? k != i
                                                                              : true;
                    if (!taken) continue;
                    shaped(i, k) = static_cast<float>(key[++item]);
                    // Only the lower half has items, so each value is mirrored to give a full
                    // symmetric key.
                    if (layout == ConsensusLayout::proximities) shaped(k, i) = shaped(i, k);
                }
            }
        }
    }
    shaped.title = "Answer Key";
    return shaped;
}

// The constructor ties the choice of model to the controls that depend on it, and run reads the
// controls afresh, does the analysis and reports it.
class TConsensusDlg final : public ui::Form {
public:
    TConsensusDlg() : Form("  Consensus Analysis", 2900) {
        OKBtn.set_name("BitBtn1");
        HelpBtn.set_name("BitBtn3");
        CancelBtn.set_visible(false);
        add(pInputFn.button("SpeedButton1"), pCompetenceFn.button("SpeedButton2").echoes("Competence scores:"),
            pAgreementFn.button("SpeedButton3").echoes("Agreement matrix:"),
            pAnswerKeyFn.button("SpeedButton4").echoes("Answer key:"), pdiagnosticsfn.echoes("2nd factor loadings:"));
        add(ui::row(pTypeOfData.echoes("Type of data:"),
                    ui::column(pModel.echoes("Analytic model:"), pPropTrue, pDetails)));
        pCompetenceFn.notes_saved("Competence scores saved as: ", SavedAs::path_column);
        pAnswerKeyFn.notes_saved("Answer key saved as: ", SavedAs::path_column);
        pdiagnosticsfn.notes_saved("2nd factor loadings saved as: ", SavedAs::path_column);
        pAgreementFn.notes_saved("Resp-by-resp agreement matrix saved as: ", SavedAs::path_column);
        // Hidden, yet still in use: run saves the second factor loadings under the name this field
        // holds.
        pdiagnosticsfn.set_visible(false);
        pPropTrue.set_visible(false);
        // A change of model overwrites the tick in Details: it is cleared for the interval model,
        // and otherwise set only if the data type has index 1. The prior proportion is shown for
        // the covariance model alone.
        pModel.on_change([this] {
            const auto model = pModel.as<ConsensusModel>();
            pPropTrue.set_visible(model == ConsensusModel::covariance);
            pDetails.set_enabled(model != ConsensusModel::interval);
            pDetails.set_checked(model != ConsensusModel::interval && pTypeOfData.index() == 1);
        });
        // Undoes a tick while the interval model is chosen. Clearing the box cannot set off an
        // endless chain of changes, because the condition is false once the box is unticked.
        pDetails.on_change([this] {
            if (pModel.as<ConsensusModel>() == ConsensusModel::interval && pDetails.checked())
                pDetails.set_checked(false);
        });
    }

private:
    void run() override {
        const auto layout = pTypeOfData.as<ConsensusLayout>();
        const auto model = pModel.as<ConsensusModel>();
        logfile log("Consensus Analysis");
        ui::echo(log, pTypeOfData, pModel, pInputFn, pCompetenceFn, pAnswerKeyFn, pdiagnosticsfn, pAgreementFn);
        // Text that is not a number falls back to 0.5, the same value the field starts with. The
        // number is read and handed on whatever the model, but logged only for the covariance
        // model.
        const double pi = StrToFloatChecked(pPropTrue.text()).value_or(0.5);
        if (model == ConsensusModel::covariance) log.putstr("Prior proportion of true items:", FloatToStr(pi));

        log.report([&] {
            // Loaded as a stack of matrices, because the profiles layout may spread its items over
            // several of them. The same object later gives key_in_shape its sizes and labels.
            const tsmat3 input = load_dataset<tsmat3>(pInputFn.text());
            tsmat answers;
            tsmat agreement;
            if (layout == ConsensusLayout::similarity) {
                // The dataset already is the agreement matrix, so it is read again as a single
                // matrix and no agreement is computed. The answers stay empty in this case, which
                // is why the key is skipped further down.
                agreement = load_dataset(pInputFn.text());
            } else {
                answers = consensus_answers(input, layout);
                const Agreement found = while_waiting([&] { return consensus_agreement(answers, model, pi); });
                agreement = found.matrix;
                log.lf(2);
                // Only a warning: the run goes on with the matrix as computed, so the scores below
                // rest on those zeros too.
                if (found.incalculable) {
                    log.println(
                        "IMPORTANT: Agreement among some respondents was not calculable, either because there "
                        "was no variance in their responses, or had too many missing values.");
                    log.println(
                        "           The correlations have been set to zero, but the correct thing to do is to "
                        "drop these respondents and rerun the data.\n");
                }
            }
            // Saved before the factoring, so the agreement matrix is already written if a later
            // step throws.
            save_dataset(pAgreementFn.text(), agreement);
            log.lf();
            print_unless_large(log, agreement, {}, [&] { DisplayMatrix(log, agreement, printed(2)); });

            // From here to the key, all layouts share one path, as the competence scores depend on
            // the agreement matrix alone.
            const Competence c = consensus_competence(agreement);
            const tsmat competence = one_column(c.competence, agreement.rdvn, "Competence");
            save_dataset(pCompetenceFn.text(), competence);
            save_dataset(pdiagnosticsfn.text(), one_column(c.diagnostic, agreement.rdvn, "2nd_Factor_Loading"));

            log.lf(2);
            // Lack of convergence does not stop the run; the scores, the assessment and the key
            // are still reported from the last result.
            if (!c.converged) log.println("Warning: The minimum residual factor analysis routine did not converge.");
            log.println("No. of negative competencies: {}", IntToStrPad(c.negative, 8));
            log.println("Largest eigenvalue:           {}", FloatToStrPad(c.eigenvalue, 8, 3));
            log.println("2nd largest eigenvalue:       {}", FloatToStrPad(c.diagnostic_eigenvalue, 8, 3));
            log.println("Ratio of largest to next:     {}", FloatToStrPad(c.eigenratio, 8, 3));
            const auto [first, second] = consensus_assessment(c);
            log.println("\n{}\n{}\n", first, second);
            DisplayMatrix(log, competence, {.w = 0, .d = 3, .tit = "Competence Scores:"});

            tevec key;
            if (layout != ConsensusLayout::similarity) {
                // The covariance model shares the multiple choice route here; only the interval
                // model has a key of its own. The log is handed over only when Details is ticked,
                // and a null pointer otherwise.
                key = model == ConsensusModel::interval
                          ? interval_key(answers, c.competence)
                          : multiple_choice_key(answers, c.competence, consensus_alternatives(answers),
                                                pDetails.checked() ? &log : nullptr);
            }
            // For a similarity matrix key_in_shape returns nothing, and an empty matrix takes the
            // key's place. It is titled below, then passes through the same printing and saving as
            // a real key.
            tsmat shaped = key_in_shape(key, input, layout).value_or(tsmat());
            shaped.title = "Answer Key";
            print_unless_large(log, shaped, {}, [&] { DisplayMatrix(log, shaped, printed(2)); });
            save_dataset(pAnswerKeyFn.text(), shaped);

            // The notes on saved files come last, after each of the four datasets has been
            // written.
            pCompetenceFn.saved(log);
            pAnswerKeyFn.saved(log);
            pdiagnosticsfn.saved(log);
            pAgreementFn.saved(log);
        });
    }

    ui::InputDataset pInputFn{"pInputFn", "Input dataset:"};
    ui::OutputDataset pCompetenceFn{"pCompetenceFn", "Output competencies:", "competence"};
    ui::OutputDataset pAgreementFn{"pAgreementFn", "Output agreement matrix:", "agreement"};
    ui::OutputDataset pAnswerKeyFn{"pAnswerKeyFn", "Output answer key:", "answerkey"};
    ui::OutputDataset pdiagnosticsfn{"pdiagnosticsfn", "", "loadings_on_2nd_factor"};
    // run converts the selection straight to ConsensusLayout, so the captions must stay in the
    // order of that enum's values. The same holds for pModel and ConsensusModel.
    ui::RadioGroup pTypeOfData{
        "pTypeOfData", "Type of Data:",
        ui::items_for<ConsensusLayout>("Resp-by-resp similarity matrix", "Profiles: A row of data for each respondent",
                                       "Proximities: Square symmetric matrix for each resp",
                                       "Networks: Square non-symmetric mat for each resp",
                                       "Matrices: A rectangular matrix for each respondent"),
        1};
    ui::RadioGroup pModel{"pModel", "Analytic Model:",
                          ui::items_for<ConsensusModel>("Covariance model (True/False only)", "Multiple choice",
                                                        "Interval (including ordinal)"),
                          1};
    // The starting text agrees with the fallback in run; change both together.
    ui::Edit pPropTrue{"pPropTrue", "Prop. TRUE:", "0.5"};
    ui::CheckBox pDetails{"pDetails", "Details", true};
};

}  // namespace

void ShowConsensusAnalysis() { ui::show<TConsensusDlg>(); }

}  // namespace kovalt
