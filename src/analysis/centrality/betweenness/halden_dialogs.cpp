#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/centrality/betweenness/commands.h"
#include "analysis/centrality/betweenness/hierarchies.h"
#include "core/columns.h"
#include "core/node_list_conversion.h"
#include "core/transpose.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix_ops.h"
#include "graph/betweenness.h"
#include "graph/centralization.h"
#include "graph/file_graph.h"
#include "numeric/statistics/measure_statistics.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_diagram.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

void warn_of_other_matrices(Log& log, int matrices) {
    if (matrices > 1) log.put("WARNING: At present, this procedure only reads the first matrix in a dataset.");
}

/// Loads the network, and begins the report on it.
simatrix load_first_network(Log& log, const std::string& name) {
    log.dataset(name);
    log.lf(2);
    auto network = load_square<simatrix>(name);
    warn_of_other_matrices(log, network.nm());
    return network;
}

/// Whether every cell off the diagonal equals its mirror image, of the cells that are not 0 given as the arcs of
/// `cells`, each list ascending, and their values in the same order. O(cells log degree).
bool mirrored_cells(const Graph& cells, std::span<const std::int16_t> values) {
    const int n = cells.n();
    std::vector<std::size_t> starts(static_cast<std::size_t>(n) + 1);
    for (int node = 1; node <= n; ++node) starts[node] = starts[node - 1] + cells.getalters(node).size();
    for (int node = 1; node <= n; ++node) {
        const std::span<const int> alters = cells.getalters(node);
        for (std::size_t at = 0; at < alters.size(); ++at) {
            const int alter = alters[at];
            if (alter == node) continue;
            const std::span<const int> back = cells.getalters(alter);
            const auto found = std::ranges::lower_bound(back, node);
            if (found == back.end() || *found != node ||
                values[starts[alter - 1] + static_cast<std::size_t>(found - back.begin())] !=
                    values[starts[node - 1] + at])
                return false;
        }
    }
    return true;
}

struct FirstMatrix {
    /// An arc for every positive cell, the diagonal's included, in column order.
    Graph ties;
    /// Every cell equals its mirror image, negative and valued ones as well as ties.
    bool symmetric = false;
};

/// The first matrix of an open n x n dataset as 16-bit cells, read a run of stored cells at a time: memory for the
/// cells that are not 0, and none for the others.
FirstMatrix read_first_matrix(ufile& file, int n) {
    file.seekmatrix(1);
    std::vector<std::int16_t> values;
    bool all_positive = true;
    Graph cells = read_graph<std::int16_t>(file, n, [&](int, int, std::int16_t cell) {
        values.push_back(cell);
        all_positive &= cell > 0;
        return true;
    });
    const bool symmetric = mirrored_cells(cells, values);
    // Most networks have no negative cells, and so need no second list.
    if (all_positive) return {std::move(cells), symmetric};
    std::size_t at = 0;
    Graph ties = Graph::of_arcs(n, [&](auto add) {
        for (int node = 1; node <= n; ++node) {
            for (const int alter : cells.getalters(node)) {
                if (values[at++] > 0) add(node, alter);
            }
        }
    });
    return {std::move(ties), symmetric};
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
        log.dataset(InputFn.text());
        log.lf(2);
        auto network = open_square<simatrix>(InputFn.text());
        const FirstMatrix first = read_first_matrix(network.ds.infile(), network.nr());
        network.ds.closeinfile();
        warn_of_other_matrices(log, network.nm());
        log.writespaced(
            "Important note: This routine cannot handle valued data, so it binarizes your data automatically.\n"
            "                It DOES handle directed (non-symmetric) data, so it does NOT symmetrize.");

        const bool symmetric = first.symmetric;
        smatrix table = NodeBetweennessTable(stoppable([&] { return AdjacencyBetweenness(first.ties); }), symmetric);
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
