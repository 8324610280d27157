#include "analysis/centrality/betweenness/commands.h"
#include "analysis/centrality/betweenness/hierarchies.h"
#include "core/columns.h"
#include "core/matrix_tests.h"
#include "core/node_list_conversion.h"
#include "core/transpose.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix_ops.h"
#include "graph/betweenness.h"
#include "graph/centralization.h"
#include "numeric/statistics/measure_statistics.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_diagram.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

/// Loads the network, and begins the report on it.
simatrix load_first_network(Log& log, const std::string& name) {
    log.dataset(name);
    log.lf(2);
    auto network = load_square<simatrix>(name);
    if (network.nm() > 1) log.put("WARNING: At present, this procedure only reads the first matrix in a dataset.");
    return network;
}

/// A search from every node takes minutes on a few thousand of them, so it runs with the waiting window's STOP.
template <class Work>
auto stoppable(Work work) {
    const Waiting waiting("Calculating ...");
    return work();
}

/// The shortfall as a percentage of a star's.
double centralization_index(double shortfall, double n, bool symmetric) {
    const double directed_star = (n - 1) * (n - 1) * (n - 2);
    return directed_star > 0 ? shortfall * (symmetric ? 200 : 100) / directed_star : 0;
}

class TNodeBetweennessDlg final : public ui::Dialog {
public:
    TNodeBetweennessDlg() : Dialog("Halden (point) Betweenness") {
        add(InputFn, Output);
        Output.follow(InputFn, "-bet");
        Output.notes_saved("Output actor-by-centrality measure matrix saved as dataset ");
        propose(InputFn, Output);
    }

private:
    void run() override {
        logfile log("Halden betweenness centrality");
        const simatrix network = load_first_network(log, InputFn.text());
        log.writespaced(
            "Important note: This routine cannot handle valued data, so it binarizes your data automatically.\n"
            "                It DOES handle directed (non-symmetric) data, so it does NOT symmetrize.");

        const bool symmetric = IsSymmetric(network);
        smatrix table =
            NodeBetweennessTable(stoppable([&] { return AdjacencyBetweenness(Graph(network)); }), symmetric);
        table.rdvn = network.rdvn;
        table.cdvn = {"Betweenness", "nBetweenness"};
        table.save(Output.text());

        const double shortfall = shortfall_from_largest(extractcolumn(table, 1));
        log.println("\nUn-normalized centralization: {}", FloatToStrPad(shortfall, 0, 3));
        sortrows(table, 1, Order::descending);
        display(log, table, {.w = 13});
        print_measure_statistics(log, table, {.w = 13});
        log.println("Network Centralization Index = {}%\n",
                    FloatToStrPad(centralization_index(shortfall, table.nr(), symmetric), 0, 2));
        Output.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "HaldenBetweenness"};
};

/// Prints the hierarchy, and returns it with a row for each node and a column for each level.
simatrix report_edge_hierarchy(Log& log, const simatrix& network) {
    const EdgeHierarchy hierarchy = stoppable([&] { return HierarchicalEdgeComponents(nodelist_of(network)); });
    simatrix partitions(hierarchy.scores.n(), network.nc());
    std::ranges::copy(hierarchy.components.cells(), partitions.cells().begin());
    partitions.cdvn = network.cdvn;
    for (const double score : hierarchy.scores) partitions.rdvn.append(FloatToStrPad(score, 0, 3));

    log.lf();
    DisplayOldMatrixOrdered(log, partitions, SortNodesByPartitions(partitions),
                            {.heading = "Value", .title = "Hierarchical Components"});
    log.lf();
    return transposeof(partitions);
}

class Taskedgebetweenness final : public ui::Taskparamkvform {
public:
    Taskedgebetweenness() : Taskparamkvform("Edge Betweenness", "EdgeBetweenness") {
        add(parameters(phier));
        Outputfn.notes_saved("Output actor-by-actor matrix of edge centralities saved as dataset ");
    }

private:
    void activate() override { ShowDatasetName(Inputfn, Inputfn.text()); }

    void run() override {
        logfile log("Edge betweenness centrality");
        const simatrix network = load_first_network(log, Inputfn.text());
        log.writespaced("Important note: this routine binarizes but does NOT symmetrize.");

        smatrix edges = stoppable([&] { return NodeAndEdgeBetweenness(Graph(network)); }).arcs;
        edges.copylabels(network);
        edges.title = "Edge Betweenness";
        display(log, edges, {.w = 0});

        std::optional<simatrix> partitions;
        if (phier.text() == "Yes") partitions.emplace(report_edge_hierarchy(log, network));
        Outputfn.save(log, edges);
        if (partitions)
            log.save(*partitions, "EdgePartition", "Output actor-by-value partition matrix saved as dataset ");
        log.browse();
    }

    ui::ComboBox phier{"phier", "Hierarchical reduction?", {"Yes", "No"}, 1};
};

}  // namespace

void RunNodeBetweenness() { ui::show<TNodeBetweennessDlg>(); }
void RunEdgeBetweenness() { ui::show<Taskedgebetweenness>(); }

}  // namespace kovalt
