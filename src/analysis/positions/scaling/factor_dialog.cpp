#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/scaling/score_tables.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "numeric/linear/singular_vectors.h"
#include "numeric/linear/svd_solve.h"
#include "numeric/linear/symmetric_eigen.h"
#include "numeric/scaling/factor_rotation.h"
#include "numeric/scaling/factor_table.h"
#include "numeric/scaling/minimum_residual.h"
#include "numeric/similarity/correlations.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class Extraction { principal_components, minimum_residuals };
enum class Rotation { none, varimax, quartimax };

constexpr std::string_view asterisks = "**************************************************************";
constexpr std::string_view no_scores = "NONE";

/// Maps the cells off the diagonal onto 0..1, with a unit diagonal, when any of them lies outside -1..1.
void rescale_out_of_range(tsmat& r) {
    const int n = r.nr();
    if (n < 2) return;
    float largest = r(1, 2), smallest = r(1, 2);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            largest = std::max(largest, r(i, j));
            smallest = std::min(smallest, r(i, j));
        }
    }
    if (!((largest > 1 || smallest < -1) && largest > smallest)) return;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) r(i, j) = i == j ? 1 : (r(i, j) - smallest) / (largest - smallest);
    }
}

tstrvec numbered(int count) {
    tstrvec labels;
    for (int l = 1; l <= count; ++l) labels.append("F" + std::to_string(l));
    return labels;
}

/// What a layer gives, kept until all are done.
struct LayerFactors {
    tsmat loadings;
    tsmat eigenvalues;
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
        require_real(MinEigenStr);
    }

private:
    void run() override {
        const auto typed = StrToSmallintChecked(NoFactors.text());
        if (!typed) return;
        // No factor at all cannot be extracted: refused as a text that is no number is.
        if (*typed < 1) return ErrorMessage("Not a valid small integer: " + NoFactors.text());
        int wanted = *typed;
        const std::optional<Extraction> extraction = Method.read();
        const Rotation rotation = Rotation_.read().value_or(Rotation::none);
        double least_eigenvalue = *parse_real(MinEigenStr.text());

        logfile log("Factor Analysis");
        log.putstr("Method of extraction:",
                   extraction ? UpperCaseStr(Method.items()[static_cast<int>(*extraction)]) : std::string("UNKNOWN"));
        log.putstr("Method of rotation:", UpperCaseStr(Rotation_.items()[static_cast<int>(rotation)]));
        log.putstr("Minimum eigenvalue to retain:", FloatToStr(least_eigenvalue, 7));
        ui::echo(log, pinputtype, InputFn);
        log.lf(2);
        const bool raw = pinputtype.index() == 1;

        tsmatds input = open_dataset(InputFn.text());
        if (input.nm() > 1) {
            least_eigenvalue = 0;
            MinEigenStr.set_text("0.000");
            log.println("Mineigen condition ignored for datasets with multiple layers.\n");
        }
        if (!extraction) {
            log.browse();
            return;
        }
        const std::string scores_name =
            OutputScores.text() == no_scores ? std::string() : OutputPath(OutputScores.text());
        std::vector<LayerFactors> all;
        int widest = 0;
        for (const int layer : input.matrices()) {
            if (input.nm() > 1) {
                log.println("{}\nMatrix {} in dataset {}\n{}\n", asterisks, input.mdvn.labelget(layer), InputFn.text(),
                            asterisks);
            }
            if (*extraction == Extraction::minimum_residuals) wanted = std::min(wanted, input.nc());
            all.push_back(
                analyse(log, input, raw, *extraction, rotation, wanted, least_eigenvalue, !scores_name.empty()));
            widest = std::max(widest, all.back().loadings.nc());
        }
        save(log, input, all, widest, raw, scores_name);
        log.browse();
    }

    LayerFactors analyse(Log& log, tsmatds& input, bool raw, Extraction extraction, Rotation rotation, int wanted,
                         double least_eigenvalue, bool with_scores) const {
        tsmat data = input.take_matrix();
        const tstrvec variables = raw ? input.cdvn : input.rdvn.n() > 0 ? input.rdvn : input.cdvn;
        tsmat r;
        bool has_missing = false;
        if (raw) {
            const int cases = data.nr(), v = data.nc();
            for (int j = 1; j <= v; ++j) {
                double sum = 0, squares = 0;
                int present = 0;
                for (int c = 1; c <= cases; ++c) {
                    if (is_missing(data(c, j))) continue;
                    sum += data(c, j);
                    squares += double{data(c, j)} * data(c, j);
                    ++present;
                }
                has_missing |= present != cases;
                const double mean = present > 0 ? sum / present : 0;
                const double variance = present > 0 ? squares / present - mean * mean : 0;
                const double sd = std::sqrt(std::max(variance, 0.0));
                if (sd < 1e-7) throw Error("ERROR: Variable " + std::to_string(j) + " has no variance.");
                for (int c = 1; c <= cases; ++c) {
                    if (!is_missing(data(c, j))) data(c, j) = static_cast<float>((data(c, j) - mean) / sd);
                }
            }
            if (has_missing) {
                r = ColumnCorrelationMatrix(data);
            } else {
                r = tsmat(v, v);
                for (int j = 1; j <= v; ++j) {
                    r(j, j) = 1;
                    for (int k = 1; k < j; ++k) {
                        double sum = 0;
                        for (int c = 1; c <= cases; ++c) sum += double{data(c, j)} * data(c, k);
                        r(j, k) = r(k, j) = static_cast<float>(sum / cases);
                    }
                }
            }
        } else {
            r = data;
        }
        const int v = r.nr();

        tsmat loadings;
        tevec eigenvalues(v);
        int extracted = 0;
        if (extraction == Extraction::principal_components) {
            SymmetricEigen eigen = SymmetricEigenDecompose(r);
            extracted = eigen.positive_count();
            if (extracted == 0) throw Error("ERROR: Matrix rank is zero.");
            loadings = tsmat(v, extracted);
            for (int l = 1; l <= extracted; ++l) {
                eigenvalues[l] = eigen.values[l];
                const double root = std::sqrt(eigen.values[l]);
                for (int i = 1; i <= v; ++i) loadings(i, l) = static_cast<float>(eigen.vectors(i, l) * root);
            }
        } else {
            loadings = tsmat(v, wanted);
            tsmat residuals = r;
            while (extracted < wanted) {
                rescale_out_of_range(residuals);
                tminres minres;
                minres.maxit = 50;
                tevec loading;
                double eig = 0;
                minres.execute(residuals, loading, eig);
                if (minres.oppsign) {
                    ErrorMessage("ERROR: Opposite sign convergence: TRUE");
                    break;
                }
                if (minres.it >= minres.maxit) {
                    show_warning("Warning: MINRES procedure failed to converge.");
                    break;
                }
                if (eig < 1e-7 || eig < least_eigenvalue) break;
                ++extracted;
                eigenvalues[extracted] = eig;
                for (int i = 1; i <= v; ++i) loadings(i, extracted) = static_cast<float>(loading[i]);
                for (int i = 1; i <= v; ++i) {
                    for (int j = 1; j <= v; ++j) {
                        residuals(i, j) = i == j ? 0 : static_cast<float>(residuals(i, j) - loading[i] * loading[j]);
                    }
                }
            }
        }
        PrintFactorTable(log, eigenvalues, "eigenvalues", extracted);
        FlipNegativeColumns(loadings);

        // Only factors that were extracted can be retained.
        int retained = 0;
        while (retained < extracted && eigenvalues[retained + 1] >= least_eigenvalue) ++retained;
        const int kept = std::min(wanted, retained);
        LayerFactors factors;
        factors.loadings = first_columns(loadings, kept, kept);
        factors.loadings.rdvn = variables;
        factors.loadings.title = "Unrotated Factor Loadings";
        DisplayMatrix(log, factors.loadings, {.w = 7, .d = 3});
        if (rotation != Rotation::none) {
            VarimaxRotate(factors.loadings, wanted,
                          rotation == Rotation::varimax ? RotationCriterion::varimax : RotationCriterion::quartimax);
            factors.loadings.title = "Rotated Factor Loadings";
            DisplayMatrix(log, factors.loadings, {.w = 7, .d = 3});
        }
        factors.eigenvalues = tsmat(retained, 1);
        for (int l = 1; l <= retained; ++l) factors.eigenvalues(l, 1) = static_cast<float>(eigenvalues[l]);

        if (raw && with_scores) {
            tsmat coefficients(v, kept);
            if (extraction == Extraction::principal_components && rotation == Rotation::none) {
                for (int i = 1; i <= v; ++i) {
                    for (int f = 1; f <= kept; ++f) {
                        coefficients(i, f) = static_cast<float>(factors.loadings(i, f) / eigenvalues[f]);
                    }
                }
            } else {
                const tsmat inverse = PseudoInverse(r);
                for (int i = 1; i <= v; ++i) {
                    for (int f = 1; f <= kept; ++f) {
                        double sum = 0;
                        for (int l = 1; l <= v; ++l) sum += double{inverse(i, l)} * factors.loadings(l, f);
                        coefficients(i, f) = static_cast<float>(sum);
                    }
                }
            }
            tsmat scores(data.nr(), kept);
            for (int c = 1; c <= data.nr(); ++c) {
                const bool missing_case = std::ranges::any_of(data.row(c), [](float x) { return is_missing(x); });
                for (int f = 1; f <= kept; ++f) {
                    double sum = 0;
                    for (int l = 1; l <= v && !missing_case; ++l) sum += double{data(c, l)} * coefficients(l, f);
                    scores(c, f) = missing_case ? missing : static_cast<float>(sum);
                }
            }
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
        DatasetWriter loadings(OutputLoadings.text()), eigenvalues(OutputEigen.text());
        std::optional<DatasetWriter> coefficients, scores;
        if (raw && !scores_name.empty()) {
            coefficients.emplace(OutputFn.text());
            scores.emplace(scores_name);
        }
        int most_retained = 0;
        for (const LayerFactors& f : all) most_retained = std::max(most_retained, f.eigenvalues.nr());
        for (std::size_t k = 0; k < all.size(); ++k) {
            const LayerFactors& f = all[k];
            const std::string label = input.mdvn.labelget(static_cast<int>(k) + 1);
            tsmat l = first_columns(f.loadings, f.loadings.nc(), widest);
            loadings.append(l, label);
            tsmat e = first_columns(f.eigenvalues, 1, 1);
            e.reallocsize(most_retained, 1);
            e.title = "Eigenvalues";
            e.cdvn = tstrvec(std::vector<std::string>{"Eigen"});
            eigenvalues.append(e, label);
            if (coefficients) {
                tsmat c = first_columns(f.coefficients, f.coefficients.nc(), widest);
                c.cdvn = numbered(widest);
                coefficients->append(c, label);
                tsmat s = first_columns(f.scores, f.scores.nc(), widest);
                s.cdvn = numbered(widest);
                scores->append(s, label);
            }
        }
        eigenvalues.finish();
        OutputEigen.note_saved(log);
        loadings.finish();
        if (coefficients) {
            scores->finish();
            coefficients->finish();
            log.outfile("Factor scores saved as dataset ", scores_name);
            OutputFn.note_saved(log);
        }
        OutputLoadings.note_saved(log);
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
