/*
 * Makes the line graph of a chosen network, in which each tie becomes a node. The run loads the
 * network, strips its self-loops, numbers the ties, builds the graph and labels it from the same
 * numbering, then saves it and lists it in the log.
 */
#include "core/node_list_editing.h"
#include "core/node_list_queries.h"
#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "datasetops/graphs/commands.h"
#include "datasetops/graphs/line_graph.h"
#include "datasetops/graphs/tie_labels.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TLineGraph final : public ui::Form {
public:
    TLineGraph() : Form("  Linegraph", 4131) {
        InputFn.echoes("Input Network:");
        add(group("Files", InputFn, Outputfn.echoes("(Output) Linegraph")), Labels);
        Outputfn.follow(InputFn, "-lg", ui::Stem::with_folder);
    }

private:
    void run() override {
        tlogfile log("LineGraph", standard_footer);
        ui::echo(log, InputFn, Outputfn);
        log.lf();
        log.report(
            [&] {
                auto network = load_dataset<tnodelistds>(InputFn.text());
                const bool symmetric = issymmetric(network);
                // Changes only the network in memory; the run saves the line graph, not the input.
                removereflexiveties(network);
                // Numbering comes after the self-loops are gone, so none becomes a node of the
                // line graph.
                const auto ties = number_ties(network, {.undirected = symmetric});
                tnodelist lines = line_graph(network.nr(), ties);
                lines.rdvn = tie_labels(ties, network.rdvn, Labels.as<TieLabels>());
                // Rows and columns stand for the same ties, so both carry one set of labels.
                lines.cdvn = lines.rdvn;
                save_dataset(Outputfn.text(), lines);
                print_unless_large(log, lines, {Measured::nodes}, {}, [&] { displayasmatrix(log, lines); });
            },
            AfterFailure::show);
    }

    ui::InputDataset InputFn{"InputFn", "(Input) Network dataset:"};
    ui::OutputDataset Outputfn{"Outputfn", "(Output) Linegraph:"};
    ui::RadioGroup Labels{"Labels", "Label new nodes using ...", {"node labels (Jim-Jane)", "node numbers (1-3)"}};
};

}  // namespace

void ShowLineGraph() { ui::show<TLineGraph>(); }

}  // namespace kovalt
