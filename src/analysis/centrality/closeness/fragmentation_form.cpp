/*
 * Shows a form that reports the fragmentation of a network before and after the loss of each node.
 * Running it logs the choices, loads a square network, measures it whole and passes that result on
 * as the baseline for the table of nodes. The table is saved first and then printed, followed by a
 * legend of its columns.
 */
#include "analysis/centrality/closeness/commands.h"
#include "analysis/centrality/closeness/fragmentation.h"
#include "dataset/node_list_dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The six entries explain the column labels set in fragmentation_centrality, so a label changed
// there must be changed here too.
constexpr std::string_view legend =
    R"(Fragmentation refers to the proportion of pairs of nodes that cannot reach each other.
Distance-weighted fragmentation is 1 minus the average reciprocal geodesic distance between pairs of nodes

Frag = Network fragmentation when node is removed.
DwFrag = Geodesic distance-weighted network fragmentation when node is removed.
FragDiff = Change in network fragmentation when node is removed.
DwFragDiff = Change in distance-weighted network fragmentation when node is removed.
PctFragChg = FragDiff divided by (1 - fragmentation).
PctDwFragChg = DwFragDiff divided by (1 - dwfragmentation))";

class TFragmentationCentrality final : public ui::Form {
public:
    TFragmentationCentrality() : Form(" Fragmentation Centrality") {
        add(group("Files", InputFn.hint("File containing data to be imported.").echoes("Input network:"),
                  OutputFn.hint("File to contain converted data.")),
            Method.echoes("Method:"));
        OKBtn.set_caption("&Ok");
    }

private:
    void run() override {
        logfile log("Fragmentation Centrality");
        ui::echo(log, InputFn, OutputFn, Method);
        log.writespaced("NOTE: This procedure binarizes but does NOT symmetrize data.");
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) const {
        const auto network = load_dataset<tnodelist>(InputFn.text());
        require_square(network);
        const Waiting waiting("Calculating ...");
        // Computed once, before the nodes are taken out, since the rise for each node is measured
        // against it.
        const Fragmentation whole = NetworkFragmentation(network);
        log.println("Network Fragmentation Prior to Removing Any Nodes\n");
        log.println("    Fragmentation: {}", FloatToStrPad(whole.plain, 0, 3));
        log.println("    Distance-Weighted Fragmentation: {}\n", FloatToStrPad(whole.distance_weighted, 0, 3));

        // The position in the list becomes a NodeLoss, so the items must keep the order of the
        // enum: removal, then isolation.
        tsmat table = fragmentation_centrality(network, whole, Method.as<NodeLoss>());
        CloseWaiting();
        table.title = "Node-Level Fragmentation Measures";
        // Each row stands for the node taken out, so the rows get the node labels of the input.
        // The column labels are already in place.
        table.rdvn = network.rdvn;
        save_dataset(OutputFn.text(), table);
        DisplayMatrix(log, table, {.w = 8, .d = 3});
        log.put(legend);
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output measures:", "Fragmentation"};
    ui::RadioGroup Method{"Method", "Method", ui::items_for<NodeLoss>("Removal", "Isolation")};
};

}  // namespace

void ShowFragmentationCentrality() { ui::show<TFragmentationCentrality>(); }

}  // namespace kovalt
