/*
 * Counts, for pairs of nodes, the paths that have only their ends in common, then saves and lists
 * the counts. run does it in one pass: the input becomes a Graph for PointConnectivity, and the
 * result takes the input's labels and title before it is saved, so the dataset and the listing
 * agree.
 */
#include "analysis/cohesion/connectivity/commands.h"
#include "analysis/cohesion/connectivity/point_connectivity.h"
#include "core/matrix_tests.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TMaxFlowDlg final : public ui::Dialog {
public:
    TMaxFlowDlg() : Dialog("Point Connectivity", 4025) {
        add(InputFn.hint("Browse files").echoes("Input dataset: "),
            OutputFn.hint("Point connectivity among all pairs of nodes").echoes("Output connectivity:"));
        OutputFn.notes_saved("Output actor-by-actor point connectivity matrix saved as dataset ");
        ask_again_after_error();
    }

private:
    void run() override {
        logfile log("Point Connectivity");
        ui::echo(log, InputFn, OutputFn);
        log.lf();
        const auto ties = load_square<simatrix>(InputFn.text());
        if (ties.nm() > 1) log.put("NOTE: This procedure only operates on the first matrix in a dataset.\n");
        const Waiting waiting("Calculating ...", Gauge::hidden);
        simatrix counts;
        // The symmetry test lets half of the flows be skipped: 5 nodes then take 10 instead of 20.
        // PointConnectivity returns a timat, and copyval brings its values into the matrix type
        // that is labelled and saved here.
        copyval(counts, PointConnectivity(Graph(ties), IsSymmetric(ties)));
        counts.rdvn = ties.rdvn;
        counts.cdvn = ties.cdvn;
        counts.title = ties.title;
        counts.save(OutputFn.text());
        print_unless_large(log, counts, {Measured::rows}, {}, [&] { DisplayMatrix(log, counts, {.w = 0}); });
        OutputFn.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "PointConnectivity"};
};

}  // namespace

void RunPointConnectivity() { ui::show<TMaxFlowDlg>(); }

}  // namespace kovalt
