/*
 * Runs a factor analysis from a dialog, on a correlation matrix or on raw cases by variables, one
 * layer of the dataset at a time. The run checks the entries, opens the log and the dataset, then
 * has analyse extract, rotate and print the factors of each layer. The results are gathered in
 * memory, and save writes them after the last layer, so an error thrown in any layer comes before
 * any output is written. Scores and their coefficients are made only from raw data, and only when
 * a name other than NONE is given for the scores.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/scaling/factor_analysis.h"
#include "analysis/positions/scaling/score_tables.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "numeric/linear/singular_vectors.h"
#include "numeric/scaling/factor_rotation.h"
#include "numeric/scaling/factor_table.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

using Extraction = FactorExtraction;
// The order has to match the labels of Rotation_, because run uses the enumerator as an index into
// them for the log.
enum class Rotation { none, varimax, quartimax };

constexpr std::string_view asterisks = "**************************************************************";
constexpr std::string_view no_scores = "NONE";

// Labels for factor columns: a count of 3 gives F1, F2 and F3, and 0 gives none.
tstrvec numbered(int count) {
    tstrvec labels;
    for (int l = 1; l <= count; ++l) labels.append("F" + std::to_string(l));
    return labels;
}

/// What a layer gives, kept until all are done.
struct LayerFactors {
    // Variables by kept factors, rotated if a rotation was chosen.
    tsmat loadings;
    // One row for each retained eigenvalue, which can be more than the loadings have columns,
    // since the number wanted limits only the loadings.
    tsmat eigenvalues;
    // This and the scores stay empty for a correlation matrix or when no scores are wanted.
    tsmat coefficients;
    tsmat scores;
};

class TFactorsDlg final : public ui::Dialog {
public:
    TFactorsDlg() : Dialog("Factor Analysis") {
        add(InputFn.hint("Enter name of file containing case-by-variable data matrix.").echoes("Input dataset: "),
            pinputtype.echoes("Data type:"), Method, Rotation_, MinEigenStr,
            NoFactors.hint("Enter integer between 1 and smaller of # of rows and # of columns."),
            OutputScores.hint("Enter name of dataset to contain factor scores (or NONE to skip calculation."),
            OutputLoadings.hint("Enter name of dataset to contain correlations of variables with factors."),
            OutputEigen.hint("Enter name of dataset to contain eigenvalues."),
            OutputFn.hint("Enter name of dataset to contain factor score coefficients."));
        OutputEigen.notes_saved("Eigenvalues saved as dataset ", SavedAs::path_column);
        OutputFn.notes_saved("Factor score coefficients saved as dataset ", SavedAs::path_column);
        OutputLoadings.notes_saved("Factor loadings saved as dataset ", SavedAs::path_column);
        propose(InputFn);
        keep_as_typed(OutputScores);
        cancel_unless_real(MinEigenStr, StrToFloatChecked);
    }

private:
    void run() override {
        const auto typed = StrToSmallintChecked(NoFactors.text());
        // An unreadable number ends the run before the log is opened.
        if (!typed) return;
        // No factor at all cannot be extracted: refused as a text that is no number is.
        if (*typed < 1) return ErrorMessage("Not a valid small integer: " + NoFactors.text());
        int wanted = *typed;
        // The two choices fail differently: an unreadable method is logged as UNKNOWN and stops
        // the run further down, while an unreadable rotation counts as none.
        const std::optional<Extraction> extraction = Method.read();
        const Rotation rotation = Rotation_.read().value_or(Rotation::none);
        // Taken without a test for an empty result, so the text has to be a number by now; the
        // constructor registers cancel_unless_real on this field.
        double least_eigenvalue = *parse_real(MinEigenStr.text());

        logfile log("Factor Analysis");
        // The enumerator is the index of the label, so FactorExtraction and the items of Method
        // have to keep the same order.
        log.putstr("Method of extraction:",
                   extraction ? UpperCaseStr(Method.items()[static_cast<int>(*extraction)]) : std::string("UNKNOWN"));
        log.putstr("Method of rotation:", UpperCaseStr(Rotation_.items()[static_cast<int>(rotation)]));
        log.putstr("Minimum eigenvalue to retain:", FloatToStr(least_eigenvalue, 7));
        ui::echo(log, pinputtype, InputFn);
        log.lf(2);
        // Index 1 is the raw data matrix, index 0 a correlation matrix that is analysed as it
        // stands.
        const bool raw = pinputtype.index() == 1;

        tsmatds input = open_dataset(InputFn.text());
        if (input.nm() > 1) {
            // With a minimum of 0, the number of factors wanted does the limiting in each layer.
            // The field is rewritten to show the value in use, though the log already holds the
            // one that was typed.
            least_eigenvalue = 0;
            MinEigenStr.set_text("0.000");
            log.println("Mineigen condition ignored for datasets with multiple layers.\n");
        }
        if (!extraction) {
            log.browse();
            return;
        }
        // From here on an empty name means that no scores are wanted; both analyse and save depend
        // on this.
        const std::string scores_name =
            OutputScores.text() == no_scores ? std::string() : OutputPath(OutputScores.text());
        std::vector<LayerFactors> all;
        int widest = 0;
        for (const int layer : input.matrices()) {
            if (input.nm() > 1) {
                log.println("{}\nMatrix {} in dataset {}\n{}\n", asterisks, input.mdvn.labelget(layer), InputFn.text(),
                            asterisks);
            }
            // Minimum residuals would otherwise go on to ask for more factors than there are
            // variables: 10 wanted from 6 columns becomes 6. Principal components need no such
            // limit, as they give at most one factor for each variable.
            if (*extraction == Extraction::minimum_residuals) wanted = std::min(wanted, input.nc());
            all.push_back(
                analyse(log, input, raw, *extraction, rotation, wanted, least_eigenvalue, !scores_name.empty()));
            // Layers can keep different numbers of factors; save brings their tables to this
            // common width.
            widest = std::max(widest, all.back().loadings.nc());
        }
        save(log, input, all, widest, raw, scores_name);
        log.browse();
    }

    LayerFactors analyse(Log& log, tsmatds& input, bool raw, Extraction extraction, Rotation rotation, int wanted,
                         double least_eigenvalue, bool with_scores) const {
        // The call names no layer, so analyse has to be called once for each layer, in the order
        // of the loop in run.
        tsmat data = input.take_matrix();
        // In raw data the variables are the columns. In a correlation matrix they are rows and
        // columns alike, so the row labels are used if there are any, else the column labels.
        const tstrvec variables = raw ? input.cdvn : input.rdvn.n() > 0 ? input.rdvn : input.cdvn;
        // For raw data this also standardizes `data` in place, which factor_scores needs further
        // down. A correlation matrix passes through unchanged.
        const tsmat r = while_waiting([&] { return raw ? standardize_and_correlate(data) : data; });
        ExtractedFactors extracted_factors =
            while_waiting([&] { return extract_factors(r, extraction, wanted, least_eigenvalue); });
        tsmat& loadings = extracted_factors.loadings;
        const tevec& eigenvalues = extracted_factors.eigenvalues;
        const int extracted = extracted_factors.extracted;
        // Finding no factor is an error for principal components only; minimum residuals may end
        // with none and say why below.
        if (extraction == Extraction::principal_components && extracted == 0) {
            throw Error("ERROR: Matrix rank is zero.");
        }
        // Neither message is thrown as an error, unlike the one above: the layer goes on with the
        // factors taken before the failure.
        if (extracted_factors.end == ExtractionEnd::opposite_signs) {
            ErrorMessage("ERROR: Opposite sign convergence: TRUE");
        } else if (extracted_factors.end == ExtractionEnd::no_convergence) {
            show_warning("Warning: MINRES procedure failed to converge.");
        }
        PrintFactorTable(log, eigenvalues, "eigenvalues", extracted);
        // Done before anything is displayed, rotated or scored, so the loadings, coefficients and
        // scores all rest on the same signs.
        FlipNegativeColumns(loadings);

        // Only factors that were extracted can be retained.
        int retained = 0;
        while (retained < extracted && eigenvalues[retained + 1] >= least_eigenvalue) ++retained;
        // With eigenvalues 3.1, 1.4 and 0.8, a minimum of 1 and 10 factors wanted, 2 are retained
        // and 2 kept. With only 1 wanted, 1 is kept, but the table of eigenvalues still lists 2.
        const int kept = std::min(wanted, retained);
        LayerFactors factors;
        // For minimum residuals the loadings have a column for each factor wanted, even those
        // never extracted; this cuts them to the kept ones.
        factors.loadings = first_columns(loadings, kept, kept);
        factors.loadings.rdvn = variables;
        factors.loadings.title = "Unrotated Factor Loadings";
        DisplayMatrix(log, factors.loadings, {.w = 7, .d = 3});
        if (rotation != Rotation::none) {
            // The rotation overwrites the loadings, so the unrotated ones have to be displayed
            // before it. The saved loadings and the score coefficients come from the rotated ones.
            VarimaxRotate(factors.loadings, wanted,
                          rotation == Rotation::varimax ? RotationCriterion::varimax : RotationCriterion::quartimax);
            factors.loadings.title = "Rotated Factor Loadings";
            DisplayMatrix(log, factors.loadings, {.w = 7, .d = 3});
        }
        // Holds the eigenvalues as extracted; the rotation does not change them.
        factors.eigenvalues = tsmat(retained, 1);
        for (int l = 1; l <= retained; ++l) factors.eigenvalues(l, 1) = static_cast<float>(eigenvalues[l]);

        if (raw && with_scores) {
            tsmat coefficients =
                factor_score_coefficients(factors.loadings, eigenvalues, r,
                                          extraction == Extraction::principal_components && rotation == Rotation::none);
            tsmat scores = factor_scores(data, coefficients);
            coefficients.rdvn = variables;
            coefficients.title = "Factor score coefficients";
            scores.rdvn = input.rdvn;
            scores.title = "Factor scores";
            scores.cdvn = numbered(kept);
            DisplayMatrix(log, scores, {.w = 0, .d = 3});
            factors.coefficients = std::move(coefficients);
            factors.scores = std::move(scores);
        }
        return factors;
    }

    void save(Log& log, const tsmatds& input, const std::vector<LayerFactors>& all, int widest, bool raw,
              const std::string& scores_name) const {
        // The two writers for scores stay unset unless there is something to write, so those
        // datasets are not opened in vain.
        DatasetWriter loadings(OutputLoadings.text()), eigenvalues(OutputEigen.text());
        std::optional<DatasetWriter> coefficients, scores;
        if (raw && !scores_name.empty()) {
            coefficients.emplace(OutputFn.text());
            scores.emplace(scores_name);
        }
        // Layers can retain different numbers of eigenvalues, and their tables are all given the
        // rows of the longest: with 2 and 4 retained, both get 4.
        int most_retained = 0;
        for (const LayerFactors& f : all) most_retained = std::max(most_retained, f.eigenvalues.nr());
        for (std::size_t k = 0; k < all.size(); ++k) {
            const LayerFactors& f = all[k];
            // `all` counts from 0 and the layers from 1, so the results have to lie in layer order
            // for the labels to fit.
            const std::string label = input.mdvn.labelget(static_cast<int>(k) + 1);
            // Brought to the common width: where the layers kept 2 and 3 factors, both tables get
            // 3 columns.
            tsmat l = first_columns(f.loadings, f.loadings.nc(), widest);
            loadings.append(l, label);
            tsmat e = first_columns(f.eigenvalues, 1, 1);
            e.reallocsize(most_retained, 1);
            e.title = "Eigenvalues";
            e.cdvn = tstrvec(std::vector<std::string>{"Eigen"});
            eigenvalues.append(e, label);
            if (coefficients) {
                tsmat c = first_columns(f.coefficients, f.coefficients.nc(), widest);
                // Labelled anew after the widening, so that the added columns have names as well.
                c.cdvn = numbered(widest);
                coefficients->append(c, label);
                tsmat s = first_columns(f.scores, f.scores.nc(), widest);
                s.cdvn = numbered(widest);
                scores->append(s, label);
            }
        }
        // Each dataset is finished before the log says it was saved.
        eigenvalues.finish();
        OutputEigen.saved(log);
        loadings.finish();
        // Both writers are set together, so testing one covers the other.
        if (coefficients) {
            scores->finish();
            coefficients->finish();
            log.outfile("Factor scores saved as dataset ", scores_name);
            OutputFn.saved(log);
        }
        OutputLoadings.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::ComboBox pinputtype{"pinputtype", "Type of Data:", {"1-mode correlation matrix", "2-mode raw data matrix"}, 1};
    ui::KeywordCombo<Extraction> Method{
        "Method",
        "Method of factor analysis:",
        {"Principal Components", "Minimum Residuals"},
        "PRINCIPAL COMPONENTS",
        {{"p|c", Extraction::principal_components}, {"m", Extraction::minimum_residuals}}};
    ui::KeywordCombo<Rotation> Rotation_{"Rotation",
                                         "Method of factor rotation:",
                                         {"None", "Varimax", "Quartimax"},
                                         "VARIMAX",
                                         {{"n", Rotation::none}, {"v", Rotation::varimax}, {"q", Rotation::quartimax}}};
    ui::Edit MinEigenStr{"MinEigenStr", "Minimum Eigenvalue:", "1.000"};
    ui::Edit NoFactors{"NoFactors", "Number of factors:", "10"};
    ui::OutputDataset OutputScores{"OutputScores", "(OUTPUT) Factor scores:", "Scores"};
    ui::OutputDataset OutputLoadings{"OutputLoadings", "(OUTPUT) Factor loadings:", "Loadings"};
    ui::OutputDataset OutputEigen{"OutputEigen", "(OUTPUT) Eigenvalues:", "Eigen"};
    ui::OutputDataset OutputFn{"OutputFn", "(OUTPUT) Factor score coeffs:", "Coefs"};
};

}  // namespace

void RunFactorAnalysis() { ui::show<TFactorsDlg>(); }

}  // namespace kovalt
