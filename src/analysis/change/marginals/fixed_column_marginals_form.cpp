/*
 * Draws random 0/1 matrices whose column totals match the given ones on average, apart from the
 * lift that redrawing sparse rows brings. The run parses the totals, settles the number of rows,
 * reports the expected totals and then draws and appends one matrix after another to the output
 * dataset. The last matrix drawn is also listed in the log.
 */
#include <algorithm>
#include <numeric>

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
        // The number of columns is the number of totals read, so this field stays hidden and run
        // does not consult it.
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
        // Text that is not an integer counts as 0 here, and the run ends before anything is drawn.
        if (rows < 1) return;
        // The largest total sets a lower limit, so that no chance totals[b] / rows exceeds 1.
        // Totals 3, 8 and 5 with 4 rows asked for give 8 rows, and the second column is then
        // certain to hold a 1 in each.
        rows = std::max({rows, 0, totals.n() > 0 ? *std::ranges::max_element(totals) : 0});
        const int matrices = pNmats.integer_or(0);
        if (matrices < 1) return;

        const std::span<const int> asked(totals.begin(), totals.size());
        const tstrvec labels = column_labels();
        // The expectation is computed before the writer is created, so totals with fewer than five
        // positive values throw before the output dataset is begun.
        report_expected_totals(log, asked, expected_column_totals(asked, rows), labels);
        timat m;
        DatasetWriter writer(outputfn.text(), datatype::integerdt);
        for (int k = 1; k <= matrices; ++k) {
            m = column_marginal_matrix(asked, rows, system_generator);
            if (k == 1) {
                m.title = "Matrix with column marginals drawn from " + inputfn.text();
                m.cdvn = labels;
            }
            writer.append(m);
        }
        log.lf();
        writer.finish();
        // Each pass replaces m, title included, so after several matrices the last one needs its
        // title again for the listing.
        m.title = "Matrix with column marginals drawn from " + inputfn.text();
        print_unless_large(log, std::min(m.nr(), m.nc()), AtLimit::prints, {},
                           [&] { displayasmatrix(log, m, {.w = 0}); });
        log.browse();
    }

    /// How far the redraw of rows short of five ties lifts the column totals above those asked for.
    static void report_expected_totals(Log& log, std::span<const int> asked, const std::vector<double>& expected,
                                       const tstrvec& labels) {
        log.println(
            "Rows are drawn again until they hold five ties, so the expected column totals exceed those asked for.");
        // The asked totals are summed in 64 bits, because the start value sets the type of the
        // sum.
        log.println("Ties expected in each matrix: {:.2f}, where {} are asked for.",
                    std::accumulate(expected.begin(), expected.end(), 0.0),
                    std::accumulate(asked.begin(), asked.end(), std::int64_t{0}));
        const int n = static_cast<int>(asked.size());
        tsmat table(n, 2);
        for (int b = 1; b <= n; ++b) {
            // The table counts from 1 and the vectors from 0.
            table(b, 1) = static_cast<float>(asked[b - 1]);
            table(b, 2) = static_cast<float>(expected[b - 1]);
        }
        table.title = "Expected column totals";
        table.rdvn = labels;
        table.cdvn = tstrvec{"Asked", "Expected"};
        print_unless_large(log, n, AtLimit::prints, {}, [&] {
            log.lf();
            displayasmatrix(log, table, {.w = 9, .d = 2});
        });
    }

    /// Those of the dataset the totals come from: its row labels for a column of it, its column labels for a row.
    tstrvec column_labels() const {
        const DatasetReference reference = SplitDatasetReference(inputfn.text());
        // Without the name of a dataset whose dimensions can be found there is nothing to take
        // labels from, and the matrices go without them.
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
