#include <algorithm>

#include "analysis/cohesion/regions/commands.h"
#include "analysis/cohesion/regions/k_cores.h"
#include "base/number_text.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/file_graph.h"
#include "numeric/clustering/partition_metrics.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_diagram.h"
#include "report/partition_tables.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view coreness_name = "K-Coreness";

/// Whether every arc has one the other way. The lists must be ascending. O(arcs log degree).
bool mirrored(const Graph& arcs) {
    for (int node = 1; node <= arcs.n(); ++node) {
        for (const int alter : arcs.getalters(node)) {
            if (!std::ranges::binary_search(arcs.getalters(alter), node)) return false;
        }
    }
    return true;
}

/// The next matrix of an n x n file as 16-bit cells: off the diagonal, cells above 1 count as 1 and negative ones as
/// 0; an arc either way is a tie. The log is told what that changed.
Graph undirected_ties(Log& log, ufile& file, int n) {
    bool dichotomized = false;
    // Loops are no ties, so they are never kept; the arcs come in column order, each once.
    Graph arcs = read_graph<std::int16_t>(file, n, [&](int i, int j, std::int16_t cell) {
        dichotomized |= i != j && (cell > 1 || cell < 0);
        return cell > 0 && i != j;
    });
    if (dichotomized) log.put("Warning: Matrix dichotomized by setting all values larger than 1 to 1");

    const auto off_diagonal = static_cast<std::int64_t>(arcs.countarcs());
    // Most networks are symmetric already, and need no second list.
    Graph edges = mirrored(arcs) ? std::move(arcs) : arcs.symmetrized();
    // Of the pairs tied at all, 2 * tied - arcs have a tie one way only.
    const auto tied = static_cast<std::int64_t>(edges.countarcs() / 2);
    const std::int64_t pairs = std::int64_t{n} * (n - 1) / 2;
    const std::int64_t one_way = 2 * tied - off_diagonal;
    // A lone node has no pairs, and so counts as unsymmetric.
    if (pairs == 0 || static_cast<double>(pairs - one_way) / static_cast<double>(pairs) < 0.9999) {
        log.put("Warning: Matrix symmetrized by setting Xij and Xji to Max(Xij,Xji)\n");
    }
    return edges;
}

class TKCoresDlg final : public ui::Dialog {
public:
    TKCoresDlg() : Dialog("K-Cores", 4050) {
        Output.notes_saved("Partition-by-actor indicator matrix saved as dataset ");
        add(group("Files", InputFn.echoes("Input dataset: "), Output.echoes("Output partitions:")),
            group("Text Dendrogram Options", pOrientation, pLabelLength));
        cancel_unless_integer(pLabelLength, StrToIntChecked);
        InputFn.on_activate([this] { InputFn.focus(); });
    }

private:
    void run() override {
        logfile log("K-Core");
        ui::echo(log, InputFn, Output);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        auto network = open_square<simatrix>(InputFn.text());
        const int n = network.nr();
        tsmat coreness(n, network.nm());
        coreness.rdvn = network.rdvn;
        for (int k = 1; k <= network.nm(); ++k) {
            if (network.nm() > 1) {
                const std::string rule(58, '*');
                log.println("{0}\nMatrix {1} in dataset {2}\n{0}\n", rule, network.mdvn.labelget(k), InputFn.text());
            }
            ufile& file = network.ds.infile();
            file.seekmatrix(k);
            const KCoreLevels levels = k_core_levels(undirected_ties(log, file, n));
            for (int node = 1; node <= n; ++node) coreness(node, k) = static_cast<float>(levels.coreness[node]);
            safesetvalue(coreness.cdvn, k, network.mdvn.labelget(k));
            // Without ties there are no levels to show.
            if (levels.partitions.nr() > 0) report_levels(log, levels.partitions, network, k);
        }
        coreness.title = "Coreness values for each node";
        save_dataset(coreness_name, coreness, datatype::singledt);
        DisplayMatrix(log, coreness, {.pw = -1, .w = 0, .d = -1});
        Output.saved(log);
    }

    void report_levels(Log& log, timat partitions, const simatrix& network, int k) const {
        partitions.cdvn = network.rdvn;
        const DiagramOptions diagram{
            .heading = "Degree", .title = "K-Core Partitioning", .label_length = pLabelLength.integer()};
        const tivec order = SortNodesByPartitions(partitions);
        switch (pOrientation.index()) {
            case 0: log.put("Textual dendrogram suppressed."); break;
            case 1: DisplayOldMatrixOrdered(log, partitions, order, diagram); break;
            default: DisplayClusterDiagram(log, partitions, order, diagram); break;
        }
        DisplayOldMatrix(log, PartitionMetrics(partitions), {.w = 0, .d = 3});
        PrintPartitionMetricsLegend(log);
        log.lf();

        simatrix by_actor(partitions.nc(), partitions.nr());
        for (int level = 1; level <= partitions.nr(); ++level) {
            for (int node = 1; node <= partitions.nc(); ++node) {
                by_actor(node, level) = static_cast<std::int16_t>(partitions(level, node));
            }
        }
        by_actor.save(network.nm() < 2 ? Output.text() : Output.text() + "-" + network.mdvn.labelget(k));
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "KCores"};
    ui::ComboBox pOrientation{"pOrientation", "Orientation:", {"None", "Landscape", "Portrait"}, 1};
    ui::Edit pLabelLength{"pLabelLength", "Maximum label length:", "15"};
};

}  // namespace

void RunKCores() { ui::show<TKCoresDlg>(); }

}  // namespace kovalt
