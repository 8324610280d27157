/*
 * Computes the maximum flow between the nodes of a network and groups the nodes by it, level by
 * level. analyse makes the network symmetric, finds the flows, clusters them as similarities and
 * derives from the hierarchy one order of the nodes. It saves the flows, the group of each node at
 * each level, and that order. The dendrogram comes last because it is drawn from the saved
 * partition dataset, not from memory.
 */
#include <limits>

#include "analysis/cohesion/connectivity/commands.h"
#include "core/submatrix.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/maximum_flow.h"
#include "numeric/clustering/hierarchical_clustering.h"
#include "platform/user.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_diagram.h"
#include "storage/cell_codec.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

/// Both cells of a pair take the larger. True if any pair differed.
bool symmetrize_by_larger(simatrix& m) {
    // Visits only the cells below the diagonal, since each step settles both cells of a pair: 0
    // and 3 become 3 and 3. The indices are swapped, so the matrix has to be square.
    bool changed = false;
    for (int i = 2; i <= m.nr(); ++i) {
        for (int j = 1; j < i; ++j) {
            if (m(i, j) == m(j, i)) continue;
            m(i, j) = m(j, i) = std::max(m(i, j), m(j, i));
            changed = true;
        }
    }
    return changed;
}

/// Flows are whole and never negative. They are saved in 16-bit cells while every one fits, as they always do on
/// binary data, and in 32-bit cells when a valued network carries more.
lmatrix whole_flows(const tdmat& flows) {
    lmatrix cells(flows.nr(), flows.nc());
    bool fit = true;
    for (int i = 1; i <= flows.nr(); ++i) {
        for (int j = 1; j <= flows.nc(); ++j) {
            cells(i, j) = cell_rules::clamp_to_cell<int>(flows(i, j));
            // A single cell above 32767 decides for the whole matrix: one flow of 32768 and the
            // dataset is saved in 32-bit cells.
            fit = fit && cells(i, j) <= std::numeric_limits<std::int16_t>::max();
        }
    }
    if (fit) cells.ds.options.dt = datatype::smallintdt;
    return cells;
}

class TLambdaDlg final : public ui::Dialog {
public:
    TLambdaDlg() : Dialog("Lambda Sets", 4100) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.hint("Browse files"), OutputPar.hint("Browse files"), OutputLambda.hint("Browse files"),
            OutputPerm.hint("Browse files"));
        OutputLambda.notes_saved("Actor-by-actor maximum flow matrix saved as dataset ");
        OutputPar.notes_saved("Partition-by-actor indicator matrix saved as dataset ");
        OutputPerm.notes_saved("Permutation row vector saved as dataset ");
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void run() override {
        logfile log("Lambda sets");
        ui::echo(log, InputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        auto network = load_square<simatrix>(InputFn.text());
        if (network.nm() > 1) log.put("NOTE: This procedure only operates on the first matrix in a dataset.\n");
        // Must come before the flow network is built, so that a tie has the same capacity in both
        // directions. Only the copy in memory changes; the input dataset is not rewritten.
        if (symmetrize_by_larger(network)) {
            log.put("WARNING: data symmetrized by taking larger of Xij, Xji.\n");
            show_warning("WARNING: File " + InputFn.text() + " should be symmetric.");
        }
        warn_unless_binary(InputFn.text());

        FlowNetwork pipes(network);
        const tdmat flows = EdgeConnectivityMatrix(pipes);
        lmatrix flow = whole_flows(flows);
        flow.rdvn = network.rdvn;
        flow.cdvn = network.cdvn;
        flow.title = "Maximum Flow Between Pairs of Nodes";
        flow.save(OutputLambda.text());

        // The clustering takes single-precision cells, so the flows are copied. Whole numbers up
        // to 16777216 survive this exactly.
        tsmat proximities(flows.nr(), flows.nc());
        for (int i = 1; i <= flows.nr(); ++i) {
            for (int j = 1; j <= flows.nc(); ++j) proximities(i, j) = static_cast<float>(flows(i, j));
        }
        proximities.cdvn = network.cdvn;
        // In a symmetric network the flow between i and k is at least the smaller of the flows i
        // to j and j to k. Single linkage therefore gives groups in which every pair reaches the
        // level: with flows of 3 between A and B and 2 between B and C, A and C have at least 2,
        // and all three join at level 2.
        const Hierarchy hierarchy = JohnsonClusteringToMatrix(proximities, Proximity::similarity, Linkage::single);
        timat levels = hierarchy.partitions;
        levels.rdvn = {};
        for (int level = 1; level <= levels.nr(); ++level) {
            // Each row is labelled with the flow at which its groups hold, without decimals
            // because flows are whole.
            levels.rdvn.append(FloatToStrDecimals(hierarchy.levels[level], 0));
        }
        // The diagram, the saved vector and the listed flow matrix all use this order, so a node
        // has the same position in each.
        const tivec order = SortNodesByPartitions(levels);
        DisplayOldMatrixOrdered(log, levels, order,
                                {.heading = "Lambda", .title = "Hierarchical Lambda Set Partitions"});

        // The transpose of levels: nodes in the rows, one column for each level.
        simatrix by_actor(levels.nc(), levels.nr());
        for (int level = 1; level <= levels.nr(); ++level) {
            for (int node = 1; node <= levels.nc(); ++node) {
                by_actor(node, level) = static_cast<std::int16_t>(levels(level, node));
            }
        }
        by_actor.rdvn = network.cdvn;
        by_actor.cdvn = levels.rdvn;
        by_actor.title = "Partition Indicator Matrix";
        by_actor.save(OutputPar.text());

        simatrix permutation(order.n(), 1);
        for (int k = 1; k <= order.n(); ++k) permutation(k, 1) = static_cast<std::int16_t>(order[k]);
        permutation.rdvn = network.rdvn;
        permutation.title = "Lambda-set Permutation Vector";
        permutation.save(OutputPerm.text());

        lmatrix ordered;
        // Rows and columns are reordered alike, so cell (1, 2) is the flow between nodes order[1]
        // and order[2]. The flow dataset saved above keeps the order of the input.
        ordered = submatrix(flow, order, order);
        ordered.title = flow.title;
        DisplayMatrix(log, ordered, {.w = 0, .d = 0});
        OutputLambda.saved(log);
        OutputPar.saved(log);
        OutputPerm.saved(log);
        if (settings.Dendrograms) ShowDendrogram(OutputPar.text(), DiagramKind::dendrogram);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputPar{"OutputPar", "(Output) Partition Matrix:", "LambdaSetsPart"};
    ui::OutputDataset OutputLambda{"OutputLambda", "(Output) Lambda Matrix:", "LambdaSetsFlow"};
    ui::OutputDataset OutputPerm{"OutputPerm", "(Output) Permutation Vector:", "LambdaSetsPerm"};
};

}  // namespace

void RunLambdaSets() { ui::show<TLambdaDlg>(); }

}  // namespace kovalt
