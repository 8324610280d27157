/*
 * Draws a series of random binary matrices from an observed one and measures how its column
 * co-occurrences compare with theirs. Each draw is appended to the output dataset, checked against
 * the wanted marginals and added to three running tallies. After the last draw the tallies are
 * divided by the number of matrices and saved as datasets of their own.
 */
#include <fmt/format.h>

#include "analysis/change/marginals/commands.h"
#include "analysis/change/marginals/marginal_draws.h"
#include "dataset/dataset.h"
#include "dataset/older_matrix.h"
#include "platform/progress.h"
#include "report/log.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Counts the places that differ, not by how much: wanted (2, 1, 3) against found (2, 2, 2) gives
// 2. `found` must be at least as long as `wanted`.
int count_misses(const std::vector<std::int64_t>& wanted, const std::vector<std::int64_t>& found) {
    int misses = 0;
    for (std::size_t k = 0; k < wanted.size(); ++k) misses += wanted[k] != found[k];
    return misses;
}

class TRandomBinaryFixedDlg final : public ui::Form {
public:
    TRandomBinaryFixedDlg() : Form("Create Random Binary Matrices Matching Marginals of Observed Matrix") {
        add(inputfn, pNmat, outputfn, pCutoff);
        outputfn.follow(inputfn, "-Brisane", ui::Stem::with_folder);
    }

private:
    void run() override {
        logfile log("Create Random Matrices with Specified Marginals");
        log.lf();
        log.report_despite_error([&] { generate(log); });
    }

    void generate(Log& log) const {
        // Cells beyond the integer range load at its limits.
        const timat observed = load_dataset<lmatrix>(inputfn.text());
        // Text that is not a whole number goes through StrToIntChecked, whose result is dropped,
        // and the run goes on with 1 matrix.
        const int matrices = pNmat.try_integer() ? pNmat.integer() : (StrToIntChecked(pNmat.text()), 1);
        if (matrices < 1) throw Error("ERROR: The number of random matrices must be at least 1.");
        const int nr = observed.nr(), nc = observed.nc();
        RandomBinaryMatrix random(observed);
        const std::vector<Cooccurrence> seen = column_cooccurrences(observed);
        tsmat expected(nr, nc), positive(nc, nc), negative(nc, nc);

        DatasetWriter writer(outputfn.text(), datatype::integerdt);
        const Waiting waiting("Calculating ...");
        for (int k = 1; k <= matrices; ++k) {
            checkpoint(k, matrices);
            timat x = random.draw(system_generator);
            // Title and labels are copied from the observed matrix onto the first draw only.
            if (k == 1) {
                x.title = observed.title;
                x.rdvn = observed.rdvn;
                x.cdvn = observed.cdvn;
            }
            writer.append(x, std::to_string(k));
            report_misses(log, k, x, random);
            const std::vector<Cooccurrence> drawn = column_cooccurrences(x);
            // Co-occurrences lie in a flat array with columns counted from 0, the tallies count
            // from 1: with 4 columns, a = 2 and b = 1 read place 9 and update cell (3, 2). Only
            // cells below the diagonal are tallied, and a tie between seen and drawn adds to
            // neither.
            for (int a = 1; a < nc; ++a) {
                for (int b = 0; b < a; ++b) {
                    const std::size_t at = static_cast<std::size_t>(a) * nc + b;
                    positive(a + 1, b + 1) += seen[at] > drawn[at];
                    negative(a + 1, b + 1) += seen[at] < drawn[at];
                }
            }
            for (int i = 1; i <= nr; ++i) {
                for (int j = 1; j <= nc; ++j) expected(i, j) += static_cast<float>(x(i, j));
            }
        }
        CloseWaiting();
        // The sums become means; the check on `matrices` above rules out a division by 0.
        for (float& cell : expected.cells()) cell /= static_cast<float>(matrices);
        save_dataset("2-mode_Expected", expected);
        writer.finish();
        for (tsmat* share : {&positive, &negative}) {
            for (int a = 2; a <= nc; ++a) {
                // The inner assignment runs first, so the share is divided once and then mirrored:
                // 25 of 1000 draws gives 0.025 in both cells.
                for (int b = 1; b < a; ++b) (*share)(b, a) = (*share)(a, b) /= static_cast<float>(matrices);
            }
            // Rows and columns of a share both stand for observed columns, hence the column labels
            // on both sides.
            share->rdvn = observed.cdvn;
            share->cdvn = observed.cdvn;
        }
        save_dataset("Negative", negative);
        save_dataset("Positive", positive);
    }

    // Sums the drawn matrix afresh and compares it with the totals `random` holds. A matrix that
    // meets them logs nothing.
    static void report_misses(Log& log, int k, const timat& x, const RandomBinaryMatrix& random) {
        std::vector<std::int64_t> rows(x.nr()), columns(x.nc());
        for (int i = 1; i <= x.nr(); ++i) {
            for (int j = 1; j <= x.nc(); ++j) {
                rows[i - 1] += x(i, j);
                columns[j - 1] += x(i, j);
            }
        }
        if (const int misses = count_misses(random.row_totals(), rows); misses > 0)
            log.println("Matrix {}. Row errors: {}", k, misses);
        if (const int misses = count_misses(random.column_totals(), columns); misses > 0)
            log.println("Matrix {}. Column errors: {}", k, misses);
    }

    ui::InputDataset inputfn{"inputfn", "Observed data matrix:"};
    ui::Edit pNmat{"pNmat", "No. of random matrices to create:", "1000"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "Brisane"};
    ui::Edit pCutoff{"pCutoff", "Cutoff:", "0.975"};
};

}  // namespace

void ShowRandomBinaryFixedMarginals() { ui::show<TRandomBinaryFixedDlg>(); }

}  // namespace kovalt
