/*
 * Rescales one dataset so that its row and column sums approach those of a second dataset of the
 * same shape. The second dataset is only read for its sums, which become the targets;
 * ScaleToMarginals then changes the loaded input in place, and the result is saved and listed.
 */
#include "analysis/change/marginals/commands.h"
#include "analysis/change/marginals/match_marginals.h"
#include "dataset/dataset.h"
#include "numeric/fitting/margin_scaling.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr int most_iterations = 100;

/// The sums of a square matrix leave its diagonal out; missing cells count in none.
std::pair<std::vector<double>, std::vector<double>> target_sums(tsmat m) {
    // The matrix came by value, so zeroing the diagonal leaves the caller's marginals as loaded.
    // With rows (5, 1) and (2, 7), the row targets become 1 and 2 and the column targets 2 and 1.
    if (m.nr() == m.nc()) {
        for (int i = 1; i <= m.nr(); ++i) m(i, i) = 0;
    }
    return {row_sums(m, SumPrecision::double_), column_sums(m, SumPrecision::double_)};
}

class TMatchMarginalsDlg final : public ui::Form {
public:
    TMatchMarginalsDlg() : Form("Normalize to Match Marginals") {
        add(inputfn, marginalfn, outputfn);
        outputfn.follow(inputfn, "-MatchedMarg", ui::Stem::with_folder);
    }

private:
    void run() override {
        logfile log("Normalize to Match Marginals");
        log.report_despite_error([&] {
            const tsmat marginals = load_dataset(marginalfn.text());
            tsmat m = load_dataset(inputfn.text());
            // The targets hold one sum per row and column, so the shapes must agree before
            // fitting.
            if (m.nr() != marginals.nr() || m.nc() != marginals.nc())
                throw Error(fmt::format("ERROR: Dataset {} has {} rows and {} columns, but {} has {} and {}.",
                                        inputfn.text(), m.nr(), m.nc(), marginalfn.text(), marginals.nr(),
                                        marginals.nc()));
            const auto [rows, columns] = target_sums(marginals);
            // Running out of iterations is only logged; the matrix as the last iteration left it
            // is still saved.
            if (!ScaleToMarginals(m, rows, columns, most_iterations)) log.put("Failed to converge.");
            save_dataset(outputfn.text(), m, datatype::singledt);
            print_unless_large(log, m, {Measured::columns, AtLimit::is_large}, "",
                               [&] { displayasmatrix(log, m, {.w = 0}); });
        });
    }

    ui::InputDataset inputfn{"inputfn", "Dataset to be normalized:"};
    ui::InputDataset marginalfn{"marginalfn", "Dataset to draw marginals from:"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "MatchedMarginals"};
};

}  // namespace

void ShowMatchMarginals() { ui::show<TMatchMarginalsDlg>(); }

}  // namespace kovalt
