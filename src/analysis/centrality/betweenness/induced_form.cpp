/*
 * Offers a form that measures what each node adds to properties of the whole network. A run echoes
 * the choices to the log, then loads the network, computes one record for each node and turns the
 * records into a table with a column for each measure. The table gets its row labels before it is
 * saved and printed, so both carry them.
 */
#include "analysis/centrality/betweenness/commands.h"
#include "analysis/centrality/betweenness/induced.h"
#include "core/columns.h"
#include "dataset/node_list_dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

tsmat table_of(const tvec<InducedCentrality>& nodes, const std::string& k) {
    tsmat table;
    // The pointer to member acts as the projection that reads one field from each record. Columns
    // stand in the order of the calls below, not in that of the struct.
    const auto add_column = [&](const std::string& name, double InducedCentrality::*measure) {
        appendcol(table, name, nodes | std::views::transform(measure));
    };
    add_column("W'in" + k, &InducedCentrality::pairs_within_k);
    // The sign is that of the sum without the node minus the sum with it. In the undirected path
    // 1-2-3, removing node 2 turns a sum of 8 into 6, as the pair left over counts 3 each way, so
    // node 2 gets -2.
    add_column("SumDist", &InducedCentrality::distance_sum);
    add_column("Sum_iDist", &InducedCentrality::reciprocal_distance_sum);
    add_column("SumOverlap", &InducedCentrality::overlap);
    add_column("Transtriples", &InducedCentrality::transitive_triples);
    // A number of ordered pairs, not a proportion.
    add_column("Fragmentation", &InducedCentrality::unreachable_pairs);
    add_column("SumBetweenness", &InducedCentrality::node_betweenness_sum);
    add_column("SumEdgeBetween", &InducedCentrality::edge_betweenness_sum);
    add_column("SumRevDist", &InducedCentrality::reversed_distance_sum);
    return table;
}

class TContributionCentrality final : public ui::Form {
public:
    TContributionCentrality() : Form(" Induced Centrality") {
        add(group("Files", InputNetFn.echoes("Input Network:"), OutputFn.echoes("Output dataset:")),
            group("Options", GraphProperties, KValue));
        OutputFn.follow(InputNetFn, "-ContributionCentrality", ui::Stem::with_folder);
    }

private:
    void run() override {
        logfile log("Induced Centrality");
        ui::echo(log, InputNetFn, OutputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        const auto network = load_dataset<tnodelist>(InputNetFn.text());
        // Leaves before anything is computed, so no output dataset is written.
        if (!network.IsSquare()) return ShowMessage("Matrix is not square.");

        // The heading takes K as typed, while the count takes it as an integer. A K of 0 leaves
        // that column at zero, since distances start at 1.
        tsmat table =
            table_of(while_waiting([&] { return induced_centralities(network, KValue.integer_or(0)); }), KValue.text());
        table.rdvn = network.rdvn;
        save_dataset(OutputFn.text(), table);
        DisplayMatrix(log, table, {.w = 12, .tit = "Contribution Centrality Measures"});
        ui::echo(log, OutputFn);
    }

    ui::InputDataset InputNetFn{"InputNetFn", "Input Network Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures Dataset:"};
    /// Both families are computed whatever is ticked.
    ui::CheckList GraphProperties{
        "GraphProperties",
        "Graph Properties:",
        {"Distance-based (e.g., No of pairs reachable in K links)", "Triples-based (e.g., transitivity, SE, overlap)"},
        {0, 1}};
    ui::Edit KValue{"KValue", "Value of K:", "3"};
};

}  // namespace

void ShowContributionCentrality() { ui::show<TContributionCentrality>(); }

}  // namespace kovalt
