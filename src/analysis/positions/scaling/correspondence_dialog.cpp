#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/scaling/score_tables.h"
#include "base/number_text.h"
#include "dataset/dataset.h"
#include "numeric/linear/singular_vectors.h"
#include "numeric/scaling/factor_table.h"
#include "numeric/scaling/svd_scores.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class Method { coordinates, weighted_optimal, optimal, cgs, axes };

constexpr std::string_view asterisks = "********************************";

std::string_view method_name(Method method) {
    switch (method) {
        case Method::coordinates: return "Principal Coordinates";
        case Method::weighted_optimal: return "Weighted Optimal Scores";
        case Method::optimal: return "Optimal Scores";
        case Method::cgs: return "Carroll-Green-Schaffer Coordinates";
        case Method::axes: break;
    }
    return "Principal Axes";
}

/// A score of a row or column with mass m on a factor of value s.
double scaled(double score, double mass_root, double s, Method method) {
    if (method == Method::axes) return score;
    if (mass_root <= 1e-7) return 0;
    switch (method) {
        case Method::coordinates:
        case Method::cgs: return s * score / mass_root;
        case Method::weighted_optimal: return std::sqrt(s) * score / mass_root;
        default: return score / mass_root;
    }
}

/// The present cells of a table.
struct CellSummary {
    double total = 0;
    int present = 0;
    float least = 0;
    float largest = 0;
};

CellSummary summarize(const tsmat& m) {
    CellSummary s;
    for (const float cell : m.cells()) {
        if (is_missing(cell)) continue;
        s.least = s.present == 0 ? cell : std::min(s.least, cell);
        s.largest = s.present == 0 ? cell : std::max(s.largest, cell);
        s.total += cell;
        ++s.present;
    }
    return s;
}

void print_summary(Log& log, const CellSummary& s) {
    log.println("{:>11}{:>11}{:>11}{:>11}{:>11}", "Minimum ", "Maximum ", "Sum    ", "# of cells", "density ");
    const std::string rule(10, '-');
    log.println("{:>11}{:>11}{:>11}{:>11}{:>11}", rule, rule, rule, rule, rule);
    log.println("{:>11.3f}{:>11.3f}{:>11.3f}{:>11}{:>11.3f}\n", s.least, s.largest, s.total, s.present,
                s.total / s.present);
}

void print_reconstruction(Log& log, const Reconstruction& reconstruction, float least, const std::string& name) {
    log.println("RECONSTRUCTION\n");
    log.println("{:>5}{:>7}{:>10}{:>12}", "Rank", "S.V. %", "R-Squared", "Chi-Squared");
    log.println("{:>5}{:>7}{:>10}{:>12}", "====", "======", "=========", "===========");
    for (std::size_t k = 0; k < reconstruction.fits.size(); ++k) {
        const RankFit& fit = reconstruction.fits[k];
        log.println("{:>5}{:>7.3f}{:>10.3f}{:>12.1f}", k + 1, fit.percent, fit.r_squared, fit.chi_square);
    }
    log.lf();
    if (least < 1e-7) log.put("WARNING: very small values in data matrix can screw up chi-squares.");
    log.println("Reconstructed matrix saved in file {}\n", name);
}

class TCorrespondenceDlg final : public ui::Dialog {
public:
    TCorrespondenceDlg() : Dialog("Correspondence") {
        add(InputFn, HowToScale, NoFactors, Reconstruct, KeepTrivial, OutputRow, OutputCol, OutputSV, OutputMat,
            OutputComb);
        propose(InputFn);
    }

private:
    void run() override {
        const auto wanted = StrToSmallintChecked(NoFactors.text());
        if (!wanted) return;
        const auto rebuild = StrToBoolChecked(Reconstruct.text());
        if (!rebuild) return;
        const auto trivial = StrToBoolChecked(KeepTrivial.text());
        if (!trivial) return;
        const std::optional<Method> method = HowToScale.read();

        logfile log("Correspondence Analysis");
        log.dataset(InputFn.text());
        if (!method) return;
        log.putstr("Method:", method_name(*method));
        log.lf(2);

        std::optional<tsmatds> opened = open_tall_input(InputFn.text());
        if (!opened) return;
        tsmatds& input = *opened;
        std::vector<Factors> all;
        int widest = 0;
        for (const int k : input.matrices()) {
            all.push_back(analyse(log, input, k, *wanted, *rebuild, *trivial, *method));
            widest = std::max(widest, all.back().count);
        }
        save_factor_datasets(log, input, all, widest,
                             {.rows = OutputRow.text(),
                              .columns = OutputCol.text(),
                              .values = OutputSV.text(),
                              .combined = OutputComb.text(),
                              .rebuilt = *rebuild ? OutputMat.text() : std::string(),
                              .values_title = "Singular values from correspondence analysis of " + InputFn.text()});
        log.browse();
    }

    Factors analyse(Log& log, tsmatds& input, int layer, int wanted, bool rebuild, bool trivial, Method method) const {
        tsmat a = input.take_matrix();
        const tsmat observed = a;
        if (input.nm() > 1) {
            log.println("{}\nMatrix {} in dataset {}\n{}\n", asterisks, input.mdvn.labelget(layer), InputFn.text(),
                        asterisks);
        }
        CellSummary cells = summarize(a);
        if (cells.present == 0) throw Error("ERROR: No non-missing cells");
        print_summary(log, cells);
        // A negative total gives negative masses, whose roots are not numbers.
        if (cells.total < 1e-7) throw Error("ERROR: Matrix sum is not positive.");
        if (cells.present < a.nr() * a.nc()) {
            show_information("WARNING: Matrix contains missing values. They will be replaced with the overall mean.");
            const double mean = cells.total / cells.present;
            for (float& cell : a.cells()) {
                if (!is_missing(cell)) continue;
                cell = static_cast<float>(mean);
                cells.total += mean;
            }
        }

        Standardized standardized{cells.total, tdvec(a.nr()), tdvec(a.nc()), trivial};
        tdvec& r = standardized.row_masses;
        tdvec& c = standardized.column_masses;
        for (int i = 1; i <= a.nr(); ++i) {
            for (int j = 1; j <= a.nc(); ++j) {
                a(i, j) = static_cast<float>(a(i, j) / cells.total);
                r[i] += a(i, j);
                c[j] += a(i, j);
            }
        }
        const auto settle_mass = [&](double& mass, std::string_view what, int position) {
            if (std::abs(mass) >= 1e-7) return;
            log.println("WARNING:  {} {} is approximately zero.", what, position);
            mass = 0.001;
        };
        for (int i = 1; i <= a.nr(); ++i) settle_mass(r[i], "Row", i);
        for (int j = 1; j <= a.nc(); ++j) settle_mass(c[j], "Column", j);
        for (int i = 1; i <= a.nr(); ++i) {
            for (int j = 1; j <= a.nc(); ++j) {
                const double expected = r[i] * c[j];
                if (trivial) {
                    a(i, j) = static_cast<float>(a(i, j) / std::sqrt(expected));
                } else if (r[i] > 1e-7 && c[j] > 1e-7) {
                    a(i, j) = static_cast<float>((a(i, j) - expected) / std::sqrt(expected));
                }
            }
        }

        Svd svd = SingularValueDecompose(std::move(a));
        log.println("\nMatrix rank is {}\n", svd.rank);
        SortSvdFactors(svd);
        const int count = std::min(wanted, svd.rank);
        if (count <= 0) throw Error("ERROR: Matrix rank is zero, cannot proceed.");

        Factors factors;
        factors.count = count;
        if (rebuild) {
            double values_total = 0;
            for (int l = 1; l <= svd.rank; ++l) values_total += svd.w[l];
            const Waiting waiting("Calculating ...");
            Reconstruction reconstruction =
                reconstruct(observed, svd.u, svd.v, svd.w, count, values_total, standardized);
            factors.rebuilt = std::move(reconstruction.rebuilt);
            factors.rebuilt.rdvn = input.rdvn;
            factors.rebuilt.cdvn = input.cdvn;
            print_reconstruction(log, reconstruction, cells.least, OutputMat.text());
        }
        if (method == Method::cgs) {
            for (int l = 1; l <= count; ++l) svd.w[l] = std::sqrt((svd.w[l] + 1) / 2);
        }
        factors.values = tsmat(count, 1);
        for (int l = 1; l <= count; ++l) factors.values(l, 1) = static_cast<float>(svd.w[l]);
        PrintSvdFactorTable(log, svd.u, svd.v, svd.w, "Singular Values", svd.rank);

        factors.rows = first_columns(svd.u, count, count);
        factors.columns = first_columns(svd.v, count, count);
        for (int l = 1; l <= count; ++l) {
            for (int i = 1; i <= factors.rows.nr(); ++i) {
                factors.rows(i, l) = static_cast<float>(scaled(factors.rows(i, l), std::sqrt(r[i]), svd.w[l], method));
            }
            for (int j = 1; j <= factors.columns.nr(); ++j) {
                factors.columns(j, l) =
                    static_cast<float>(scaled(factors.columns(j, l), std::sqrt(c[j]), svd.w[l], method));
            }
        }
        align_score_signs(factors.rows, factors.columns);
        label_and_print_scores(log, factors, input, 7, 3);
        return factors;
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::KeywordCombo<Method> HowToScale{"HowToScale",
                                        "How to scale row and col scores:",
                                        {"Coordinates", "CGS", "Optimal", "Axes"},
                                        "COORDINATES",
                                        {{"co|cr", Method::coordinates},
                                         {"w", Method::weighted_optimal},
                                         {"o", Method::optimal},
                                         {"cg", Method::cgs},
                                         {"a", Method::axes}}};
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
