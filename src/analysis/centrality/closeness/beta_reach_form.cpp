/*
 * Offers a form that computes beta reach for every matrix of a network, along with the number of
 * nodes at each distance. For each matrix, distances are counted once along the arcs and, for
 * directed data, once more against them; the scores are derived from these counts. Two tables are
 * filled side by side in one loop and saved after it. The counts along the arcs are kept as a
 * dataset, while those against them serve the in-reach scores alone.
 */
#include "analysis/centrality/closeness/commands.h"
#include "analysis/centrality/closeness/reach.h"
#include "core/matrix_tests.h"
#include "core/measure_table.h"
#include "dataset/node_list_dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Both the text first shown in the box and the value used when that text is no number.
constexpr double default_beta = 0.8;

/// A column for each matrix of the network; a matrix for out-reach and, if directed, one for in-reach.
tsmat3 score_table(const tmat& network, bool directed) {
    // Nodes are rows, the network's matrices are columns, and the direction of reach is the third
    // dimension.
    tsmat3 scores(network.nr(), network.nm(), directed ? 2 : 1);
    scores.title = "Beta Reach Scores";
    scores.rdvn = network.rdvn;
    scores.cdvn = network.nm() == 1 ? tstrvec{"Beta Reach"} : network.mdvn;
    if (directed) scores.mdvn = {"Out Beta Reach", "In Beta Reach"};
    return scores;
}

/// All matrices of the table widen to the longest distance in any of them.
void store_counts(tsmat3& table, int k, const timat& counts) {
    // The width grows and never shrinks, so earlier rows keep their place. If the first matrix
    // reaches distance 4 and the second only 2, the table stays 4 wide and the second fills its
    // first two columns.
    table.reallocsize(table.nr(), std::max(table.nc(), counts.nc()), table.nm());
    for (int node = 1; node <= counts.nr(); ++node) copyvec2row(table.level(k), node, counts.row(node));
}

class TBetaReach final : public ui::Form {
public:
    TBetaReach() : Form("  Beta Reach") {
        InputFn.echoes("Network:");
        add(group("Files", InputFn, OutputFn.echoes("Centrality scores:", ui::EchoedAs::typed),
                  MatrixFn.echoes("Count matrix:", ui::EchoedAs::typed)));
        add(row(group("Options:", BetaParameter.echoes("Beta:"), Normalize), DataType.echoes("Type of data:")));
        OutputFn.follow(InputFn, "-brcent", ui::Stem::with_folder);
        MatrixFn.follow(InputFn, "-brcount", ui::Stem::with_folder);
        // Loads the whole dataset to test its symmetry and preselects the type of ties. The user
        // can still change it before the run.
        InputFn.on_change([this] {
            if (InputFn.exists())
                DataType.select(IsSymmetric(load_dataset(InputFn.text())) ? "Undirected" : "Directed");
        });
    }

private:
    void run() override {
        tlogfile log("Beta Reach", standard_footer);
        ui::echo(log, InputFn, BetaParameter, OutputFn, DataType, MatrixFn);
        log.lf();
        const double beta = BetaParameter.real_or(default_beta);
        if (!BetaParameter.try_real()) log.println("Impossible value of beta. Beta has been reset to {}\n", beta);
        // Only a remark: the run goes on with the beta as given. The test is on the absolute
        // value, so -1.5 brings it up too.
        if (std::abs(beta) > 1)
            log.println("Beta is greater than 1. This is a bit unusual and probably not sensible.\n");
        log.report([&] { analyse(log, beta); }, AfterFailure::show);
    }

    void analyse(Log& log, double beta) const {
        auto network = open_dataset<tnodelistds>(InputFn.text());
        require_square(network);
        // The selected type decides, not the data. With "Undirected" there is one set of scores,
        // taken along the arcs as they stand.
        const bool directed = DataType.text() == "Directed";
        const Scaling scaling = normalized_if(Normalize.checked());
        tsmat3 scores = score_table(network, directed);
        tsmat3 counts = measure_table(network, "Distance Counts: Xij gives number of nodes at distance j from node i");
        for (const int k : network.matrices()) {
            const Graph graph(network);
            const timat from_nodes = distance_counts(graph);
            store_counts(counts, k, from_nodes);
            storecol(scores.level(1), k, beta_reach(from_nodes, beta, scaling));
            // A distance from a node in the reversed graph is a distance to it in the original,
            // which turns the same two functions into in-reach.
            if (directed) storecol(scores.level(2), k, beta_reach(distance_counts(graph.reversed()), beta, scaling));
        }
        save_dataset(OutputFn.text(), scores);
        displayasmatrix(log, scores);
        save_dataset(MatrixFn.text(), counts);
    }

    ui::InputDataset InputFn{"InputFn", "(Input) Network dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Centrality scores:"};
    ui::OutputDataset MatrixFn{"MatrixFn", "(Output) # reached at each distance:"};
    ui::Edit BetaParameter{"BetaParameter", "Beta parameter:", FloatToStr(default_beta)};
    ui::CheckBox Normalize{"Normalize", "Normalize by n-1", true};
    ui::RadioGroup DataType{"DataType", "Ties are ...", {"Undirected", "Directed"}, 1};
};

}  // namespace

void ShowBetaReach() { ui::show<TBetaReach>(); }

}  // namespace kovalt
