#include <algorithm>
#include <optional>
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

enum class Scaling { coordinates = 1, loadings, axes };

constexpr std::string_view asterisks = "**************************************************************";

std::string_view method_text(Scaling scaling) {
    switch (scaling) {
        case Scaling::coordinates: return "Principal Coordinates (vectors multiplied by singular values)";
        case Scaling::loadings: return "Factor Loadings (vectors multiplied by sqrt of singular values)";
        case Scaling::axes: break;
    }
    return "Principal Axes (vectors not rescaled at all)";
}

/// Missing cells take the mean of the others. True if there were any.
bool recode_missing_to_mean(tsmat& m) {
    double sum = 0;
    int present = 0;
    for (const float cell : m.cells()) {
        if (is_missing(cell)) continue;
        sum += cell;
        ++present;
    }
    const auto mean = static_cast<float>(present > 0 ? sum / present : 0);
    bool recoded = false;
    for (float& cell : m.cells()) {
        if (!is_missing(cell)) continue;
        cell = mean;
        recoded = true;
    }
    return recoded;
}

void scale_scores(tsmat& scores, const tevec& w, Scaling scaling) {
    if (scaling == Scaling::axes) return;
    for (int l = 1; l <= scores.nc(); ++l) {
        const double factor = scaling == Scaling::coordinates ? w[l] : std::sqrt(w[l]);
        for (int i = 1; i <= scores.nr(); ++i) scores(i, l) = static_cast<float>(scores(i, l) * factor);
    }
}

void print_reconstruction(Log& log, const Reconstruction& reconstruction, const std::string& name) {
    log.println("RECONSTRUCTION\n");
    log.println("{:>5}{:>10}{:>10}{:>12}", "Rank", "S.V. %", "R-Squared", "Chi-Squared");
    log.println("{:>5}{:>10}{:>10}{:>12}", "====", "======", "=========", "===========");
    for (std::size_t k = 0; k < reconstruction.fits.size(); ++k) {
        const RankFit& fit = reconstruction.fits[k];
        log.println("{:>5}{:>10.5f}{:>10.3f}{:>12.1f}", k + 1, fit.percent, fit.r_squared, fit.chi_square);
    }
    log.lf();
    log.println("Reconstructed matrix saved in file {}\n\n", name);
}

class TSVDDialog final : public ui::Dialog {
public:
    TSVDDialog() : Dialog("SVD", 3040) {
        add(InputFn, NoFactors, HowToScale, Reconstruct, OutputRow, OutputCol, OutputSV, OutputMat, OutputComb, prefix);
        propose(InputFn);
        OutputRow.follow(InputFn, "-rscores");
        OutputCol.follow(InputFn, "-cscores");
        OutputSV.follow(InputFn, "-sing");
        OutputMat.follow(InputFn, "-recon");
        OutputComb.follow(InputFn, "-rcscores");
    }

private:
    void run() override {
        const auto count = StrToSmallintChecked(NoFactors.text());
        if (!count) return;
        const auto rebuild = StrToBoolChecked(Reconstruct.text());
        if (!rebuild) return;
        const Scaling scaling = HowToScale.read().value_or(Scaling{});

        logfile log("Singular Value Decomposition");
        log.dataset(InputFn.text());
        log.putstr("Row Scores Matrix:", OutputRow.text());
        log.putstr("Col Scores Matrix:", OutputCol.text());
        log.putstr("Singular Values Matrix:", OutputSV.text());
        log.putstr("Reconstructed Matrix:", OutputMat.text());
        log.putstr("Combined Scores Matrix:", OutputComb.text());
        log.lf();
        if (scaling == Scaling{}) return;
        log.putstr("Method:", method_text(scaling));
        log.lf(2);

        std::optional<tsmatds> opened = open_tall_input(InputFn.text());
        if (!opened) return;
        tsmatds& input = *opened;
        std::vector<Factors> all;
        int widest = 0;
        for (const int k : input.matrices()) {
            all.push_back(decompose(log, input, k, *count, *rebuild, scaling));
            widest = std::max(widest, all.back().count);
        }
        save_factor_datasets(log, input, all, widest,
                             {.rows = OutputRow.text(),
                              .columns = OutputCol.text(),
                              .values = OutputSV.text(),
                              .combined = OutputComb.text(),
                              .rebuilt = *rebuild ? OutputMat.text() : std::string(),
                              .prefix = prefix.text(),
                              .values_title = "Singular values from correspondence analysis of " + InputFn.text()});
        log.browse();
    }

    Factors decompose(Log& log, tsmatds& input, int k, int wanted, bool rebuild, Scaling scaling) const {
        tsmat a = input.take_matrix();
        const tsmat observed = a;
        if (input.nm() > 1) {
            log.println("{}\nMatrix {} in dataset {}\n{}\n", asterisks, input.mdvn.labelget(k), InputFn.text(),
                        asterisks);
        }
        if (recode_missing_to_mean(a)) {
            show_warning("Warning: data contain missing values. These have been recoded to matrix average.");
        }
        Svd svd = SingularValueDecompose(std::move(a));
        log.println("Matrix rank is {}\n", svd.rank);
        SortSvdFactors(svd);
        const int count = std::min(wanted, svd.rank);
        if (count <= 0) throw Error("ERROR: Matrix rank is zero.");

        Factors factors;
        factors.count = count;
        if (rebuild) {
            double total = 0;
            for (int l = 1; l <= svd.rank; ++l) total += svd.w[l];
            const Waiting waiting("Calculating ...");
            Reconstruction reconstruction = reconstruct(observed, svd.u, svd.v, svd.w, count, total);
            factors.rebuilt = std::move(reconstruction.rebuilt);
            factors.rebuilt.rdvn = input.rdvn;
            factors.rebuilt.cdvn = input.cdvn;
            print_reconstruction(log, reconstruction, OutputMat.text());
        }
        factors.values = tsmat(count, 1);
        for (int l = 1; l <= count; ++l) factors.values(l, 1) = static_cast<float>(svd.w[l]);
        PrintSvdFactorTable(log, svd.u, svd.v, svd.w, "Singular Values", svd.rank);

        factors.rows = first_columns(svd.u, count, count);
        factors.columns = first_columns(svd.v, count, count);
        scale_scores(factors.rows, svd.w, scaling);
        scale_scores(factors.columns, svd.w, scaling);
        align_score_signs(factors.rows, factors.columns);
        label_and_print_scores(log, factors, input, 10, 5);
        return factors;
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoFactors{"NoFactors", "No of factors to save:", "3"};
    ui::KeywordCombo<Scaling> HowToScale{
        "HowToScale",
        "How to scale row and col scores:",
        {"Coordinates", "Loadings", "Axes"},
        "Axes",
        {{"principal c|C", Scaling::coordinates}, {"L", Scaling::loadings}, {"principal a|A", Scaling::axes}}};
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
