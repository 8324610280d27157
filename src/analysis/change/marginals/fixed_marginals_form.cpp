/*
 * Fits a matrix to the row and column totals of an input matrix, then logs, saves and lists it.
 * The run loads the input as integers, passes it to FitToMarginals and dresses the result with the
 * input's labels.
 */
#include <fmt/format.h>

#include "analysis/change/marginals/commands.h"
#include "analysis/change/marginals/marginal_draws.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TFixedMarginalsDlg final : public ui::Form {
public:
    TFixedMarginalsDlg() : Form("Build Random Matrix W/ Specified Marginals") {
        add(group("Files:", inputfn.button("SpeedButton2"), outputfn.button("SpeedButton1")));
    }

private:
    void run() override {
        logfile log("Build Random Matrices with Fixed Marginals");
        log.dataset(inputfn.text());
        log.putfn("Output dataset:", outputfn.text());
        log.lf();
        log.report([&] {
            const timat input = load_dataset<timat>(inputfn.text());
            FittedMarginals fitted = FitToMarginals(input);
            // The fit is a sum of squared deviations, so 0 means that the totals are met exactly
            // and larger values are worse.
            log.println("\nFinal fit (after optimization): {}\n", FloatToStrPad(static_cast<double>(fitted.fit), 0, 3));
            timat& m = fitted.cells;
            // FitToMarginals returns bare cells in the input's shape, so the input's labels apply
            // position by position.
            m.rdvn = input.rdvn;
            m.cdvn = input.cdvn;
            m.title = "Matrix with marginals drawn from " + inputfn.text();
            save_dataset(outputfn.text(), m, datatype::integerdt);
            print_unless_large(log, m, {Measured::nodes}, "", [&] { displayasmatrix(log, m, {.w = 0}); });
        });
    }

    ui::InputDataset inputfn{"inputfn", "Input Dataset:"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "Rewired-"};
};

}  // namespace

void ShowMarginalsFittedMatrix() { ui::show<TFixedMarginalsDlg>(); }

}  // namespace kovalt
