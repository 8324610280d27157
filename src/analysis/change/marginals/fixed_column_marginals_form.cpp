#include <algorithm>

#include "analysis/change/marginals/commands.h"
#include "analysis/change/marginals/marginal_draws.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TFixedColumnMarginalsDlg final : public ui::Form {
public:
    TFixedColumnMarginalsDlg() : Form("Build Random Matrices with Fixed Column Marginals") {
        add(inputfn, outputfn, pNmats, pNrows, pNcols);
        pNcols.set_visible(false);
    }

private:
    void run() override {
        logfile log("Build Random Matrices with Fixed Column Marginals");
        log.putstr("Number of matrices:", pNmats.text());
        log.putstr("Number of rows:", pNrows.text());
        log.dataset(inputfn.text());
        log.putfn("Output dataset:", outputfn.text());
        log.lf();

        const tivec totals = ParseIntegerVector(inputfn.text());
        int rows = pNrows.integer_or(0);
        if (rows < 1) return;
        rows = std::max({rows, 0, totals.n() > 0 ? *std::ranges::max_element(totals) : 0});
        const int matrices = pNmats.integer_or(0);
        if (matrices < 1) return;

        timat m;
        DatasetWriter writer(outputfn.text(), datatype::integerdt);
        for (int k = 1; k <= matrices; ++k) {
            m = column_marginal_matrix(std::span<const int>(totals.begin(), totals.size()), rows, system_generator);
            if (k == 1) {
                m.title = "Matrix with column marginals drawn from " + inputfn.text();
                m.cdvn = column_labels();
            }
            writer.append(m);
        }
        log.lf();
        writer.finish();
        m.title = "Matrix with column marginals drawn from " + inputfn.text();
        if (std::min(m.nr(), m.nc()) <= tmat::display_limit) displayasmatrix(log, m, {.w = 0});
        log.browse();
    }

    /// Those of the dataset the totals come from: its row labels for a column of it, its column labels for a row.
    tstrvec column_labels() const {
        const DatasetReference reference = SplitDatasetReference(inputfn.text());
        if (reference.name.empty() || !DatasetDimensions(reference.name)) return {};
        const tsmatds header = open_dataset(reference.name);
        return reference.letter == 'R' ? header.cdvn : header.rdvn;
    }

    ui::InputDataset inputfn{"inputfn", "Input Column Marginals:"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "colmatrices"};
    ui::Edit pNmats{"pNmats", "Number of matrices to create:", "1"};
    ui::Edit pNrows{"pNrows", "Number of rows:", "1"};
    ui::Edit pNcols{"pNcols", "Number of columns:", "1"};
};

}  // namespace

void ShowFixedColumnMarginals() { ui::show<TFixedColumnMarginalsDlg>(); }

}  // namespace kovalt
