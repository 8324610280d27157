/*
 * Offers a form that scores nodes by proximal betweenness and can add each node's outdegree to its
 * score. The controls are echoed first, and the analysis then runs inside the log's report, from
 * loading the network to printing. The scores are final before they enter the table, so the saved
 * dataset and the printed matrix show the same values.
 */
#include "analysis/centrality/betweenness/commands.h"
#include "core/columns.h"
#include "dataset/node_list_dataset.h"
#include "graph/betweenness.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TProximalBetweenness final : public ui::Form {
public:
    TProximalBetweenness() : Form("Proximal Betweenness Centrality") {
        add(group("Files", Inputfn.echoes("Input dataset:"), OutputFn.echoes("Output dataset:")),
            group("Options", IncludeOutdegree.echoes("Include outdegree?")));
        OutputFn.follow(Inputfn, "-ProxBet", ui::Stem::with_folder);
        require(Inputfn, "Input file does not exist.");
    }

private:
    void run() override {
        logfile log("Proximal Betweenness");
        ui::echo(log, Inputfn, IncludeOutdegree, OutputFn);
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) const {
        const auto network = load_dataset<tnodelist>(Inputfn.text());
        // Comes before the scoring, which has a node for each row and each column.
        require_square(network);
        tsvec scores = ProximalBetweennessScores(network);
        // The degree is added to the score itself and gets no column of its own, so the two can't
        // be told apart in the output. A score of 2.5 with 3 outgoing arcs is saved as 5.5.
        if (IncludeOutdegree.checked()) {
            for (int node = 1; node <= scores.n(); ++node)
                scores[node] += static_cast<float>(network.getnumalters(node));
        }

        tsmat table;
        table.title = "Proximal Betweenness for graph " + BaseFileName(Inputfn.text());
        // Rows follow the node order of the network, so its labels fit unchanged.
        table.rdvn = network.rdvn;
        appendcol(table, "ProxBetweenness", scores);
        save_dataset(OutputFn.text(), table);
        DisplayMatrix(log, table, {.w = 0});
        log.writespaced(
            "Proximal betweenness gives the share of shortest paths for which a given node is the first intermediary.");
    }

    ui::InputDataset Inputfn{"Inputfn", "Input Network Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Dataset:"};
    ui::CheckBox IncludeOutdegree{"IncludeOutdegree", "Include out-degree?", true};
};

}  // namespace

void ShowProximalBetweenness() { ui::show<TProximalBetweenness>(); }

}  // namespace kovalt
