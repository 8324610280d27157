/*
 * Takes a network through to saved and printed reach centralities. The run loads a square dataset,
 * reduces it to a graph, and branches on whether that graph is symmetric. Each branch counts
 * distances once per direction, derives both the shares and the distance-weighted scores from
 * those counts, saves, and then prints. Saving has to come first, because printing sorts the
 * measures in place.
 */
#include "analysis/centrality/closeness/binary_input.h"
#include "analysis/centrality/closeness/commands.h"
#include "analysis/centrality/closeness/reach.h"
#include "core/columns.h"
#include "dataset/input_checks.h"
#include "numeric/statistics/measure_statistics.h"
#include "platform/paths.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Gives the bare shares their node labels and title. The distance labels "d1", "d2" and so on come
// with them from shares_reached.
smatrix shares_table(const timat& counts, const tstrvec& nodes, std::string title) {
    smatrix shares = shares_reached(counts);
    shares.rdvn = nodes;
    shares.title = std::move(title);
    return shares;
}

void print_shares(Log& log, const tmat& shares) { display(log, shares, {.w = 0, .d = 2}); }

// Reorders the caller's own table, highest first by column 1, which is the raw score and, for
// directed data, the outgoing one. A caller that wants the nodes in input order must save before
// this call.
void print_measures(Log& log, smatrix& measures, const std::string& statistics_title) {
    sortrows(measures, 1, Order::descending);
    display(log, measures, {.w = 10, .d = 3});
    print_measure_statistics(log, measures, {.w = 0, .d = 2, .tit = statistics_title});
}

class TReachCentralityDlg final : public ui::Dialog {
public:
    TReachCentralityDlg() : Dialog("Reach Centrality") {
        // Only the undirected report logs this message. The directed one saves two share matrices
        // under derived names and logs each of them itself.
        Outputfn.notes_saved("Output actor-by-distance proportion-of-nodes-reached matrix saved as dataset ",
                             SavedAs::path_column);
        add(InputFn.echoes("Input dataset: "), pefn, Outputfn.echoes("Output dataset:"));
        propose(InputFn);
        require(InputFn, "File does not exist.");
    }

private:
    void run() override {
        logfile log("Reach Centrality");
        ui::echo(log, InputFn, Outputfn);
        auto m = load_square<simatrix>(InputFn.text());
        if (m.nm() > 1) log.put("WARNING: This procedure only utilizes the first matrix in a dataset.");
        const BinaryInput input = binarize_with_notes(m, log);
        log.report([&] {
            // In a symmetric graph, reaching and being reached are the same thing, so one
            // direction says it all.
            input.symmetric ? report_undirected(log, input.graph, m.rdvn) : report_directed(log, input.graph, m.rdvn);
        });
    }

    void report_undirected(Log& log, const Graph& graph, const tstrvec& nodes) const {
        const timat counts = distance_counts(graph);
        smatrix shares = shares_table(counts, nodes, "Node-by-Distance Proportion of Nodes Reached Matrix");
        smatrix measures;
        measures.title = "Reach-Based Centrality Measures";
        measures.rdvn = nodes;
        appendcol(measures, "dwReach", distance_weighted_reach(counts, Scaling::raw));
        appendcol(measures, "NormdwReach", distance_weighted_reach(counts, Scaling::normalized));
        // Both datasets are written while the rows still stand in input order, as print_measures
        // below sorts the measures.
        shares.save(Outputfn.text());
        measures.save(pefn.text());

        print_measures(log, measures, "Statistics");
        print_shares(log, shares);
        pefn.saved(log, "Output reachcentrality measure matrix saved as dataset ", SavedAs::path_column);
        Outputfn.saved(log);
    }

    // Counts twice, once along the ties and once on the reversed graph. If the only tie runs from
    // a to b, it raises the outgoing score of a and the incoming score of b, from 1 to 2 in raw
    // terms.
    void report_directed(Log& log, const Graph& graph, const tstrvec& nodes) const {
        const timat out = distance_counts(graph);
        const timat in = distance_counts(graph.reversed());
        smatrix out_shares = shares_table(out, nodes, "Prop. of nodes reachable by node in m steps");
        smatrix in_shares = shares_table(in, nodes, "Prop. of nodes that can reach node in m steps");
        smatrix measures;
        measures.title = "Reach Centrality";
        // The outgoing raw score must stay the first column, since print_measures sorts by it.
        appendcol(measures, "OutdwReach", distance_weighted_reach(out, Scaling::raw));
        appendcol(measures, "IndwReach", distance_weighted_reach(in, Scaling::raw));
        appendcol(measures, "nOutdwReach", distance_weighted_reach(out, Scaling::normalized));
        appendcol(measures, "nIndwReach", distance_weighted_reach(in, Scaling::normalized));
        out_shares.save(shares_name("Out-"));
        in_shares.save(shares_name("In-"));
        measures.save(pefn.text());

        print_measures(log, measures, "Summary Statistics");
        print_shares(log, out_shares);
        print_shares(log, in_shares);
        pefn.saved(log, "Output Reach Centrality measures saved as dataset ", SavedAs::path_column);
        log.outfile("Output actor-by-OutReachCentrality measure matrix saved as dataset ", shares_name("Out-"));
        log.outfile("Output actor-by-InReachCentrality measure matrix saved as dataset ", shares_name("In-"));
    }

    // Puts the prefix before the file name and not before the folder, so that both matrices land
    // in the folder chosen for the output. Saving and logging both call this, which keeps the
    // reported names equal to the written ones.
    std::string shares_name(const std::string& prefix) const {
        return join_path(folder_of(StripExtension(Outputfn.text())), prefix + BaseFileName(Outputfn.text()));
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset pefn{"pefn", "Output reach centrality:", "ReachCentrality"};
    ui::OutputDataset Outputfn{"Outputfn", "Output node-by-dist mat:", "ActorByDistanceReach"};
};

}  // namespace

void RunReachCentrality() { ui::show<TReachCentralityDlg>(); }

}  // namespace kovalt
