/*
 * Computes the maximum flow between all pairs of nodes in the first matrix of a dataset, treating
 * its cells as capacities. The base form supplies the input and output fields; `run` loads the
 * matrix, picks the algorithm by symmetry, then prints and saves the flows.
 */
#include "analysis/centrality/paths/commands.h"
#include "core/matrix_tests.h"
#include "dataset/input_checks.h"
#include "graph/maximum_flow.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

class Tmaximumflowdlg final : public ui::Taskparamkvform {
public:
    Tmaximumflowdlg() : Taskparamkvform(" Maximum Flow (Edge Connectivity)", "maximumflow", 4020) {
        Inputfn.echoes("Input dataset: ");
        add(parameters());
        Outputfn.notes_saved("Output actor-by-actor maximum flow matrix saved as dataset ");
        propose(Inputfn);
    }

private:
    void run() override {
        logfile log("Maximum flow");
        ui::echo(log, Inputfn);
        log.lf();
        tdmat capacities = whole_capacities(load_square<tdmat>(Inputfn.text()), WeakTies::dropped);
        if (capacities.nm() > 1) log.put("NOTE: This procedure only operates on the first matrix in a dataset.\n");

        // The network holds the capacities of the ties, so the dense matrix makes room for the flows.
        FlowNetwork network(capacities);
        // In a symmetric matrix the flow is the same both ways, which allows the edge connectivity
        // algorithm; the test needs the cells, so it precedes their release.
        const bool symmetric = IsSymmetric(capacities);
        tsmat labels;
        // Kept for the flows, since emptying `capacities` takes its labels too.
        labels.copydef(capacities);
        capacities = tdmat();
        tdmat flows = symmetric ? EdgeConnectivityMatrix(network) : MaxFlowAllPairs(network);
        flows.copylabels(labels);
        print_unless_large(log, flows, {Measured::rows, AtLimit::is_large},
                           "Display suppressed due to large size. Use Display to view flows.",
                           [&] { DisplayMatrix(log, flows); });
        Outputfn.save(log, flows);
        settings.LastDataset = Outputfn.text();
        log.browse();
    }
};

}  // namespace

void RunMaximumFlow() { ui::show<Tmaximumflowdlg>(); }

}  // namespace kovalt
