/*
 * Cuts the first-order neighborhood of one or more focal nodes out of a square network and saves
 * it as a dataset. The run loads and recodes the network, parses the focal list, gathers the node
 * numbers, and uses that one list to select both rows and columns. The order in which nodes are
 * gathered is therefore the order of the rows and columns saved.
 */
#include "core/label_ops.h"
#include "core/recode.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "graph/graph.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "transform/neighborhood/commands.h"
#include "ui/echo.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

/// The nodes tied to a focal node either way, in the order found: focal node by focal node, each one's alters
/// ascending. Included focal nodes come first, as listed. A missing cell is no tie. O(n^2) to read the cells.
tivec first_order_neighborhood(const tsmat& network, const tivec& focal, bool include_focal) {
    const Graph neighbors = Graph(network).neighborhoods(TieDirection::either);
    // Node numbers start at 1, so slot 0 stays unused.
    std::vector<char> taken(network.nr() + 1, 0);
    tivec nodes;
    const auto take = [&](int node) {
        if (taken[node]) return;
        taken[node] = 1;
        nodes.append(node);
    };
    // Marking the focal nodes first keeps them from being added again as alters of one another.
    // When they are not included, a focal node still enters if it is tied to another: with 2 and 5
    // tied and both focal, both are kept.
    if (include_focal) {
        for (const int f : focal) nodes.append(f);
        for (const int f : focal) taken[f] = 1;
    }
    for (const int f : focal) {
        for (const int j : neighbors.getalters(f)) take(j);
    }
    return nodes;
}

class Tneighbordlg final : public ui::Taskparamkvform {
public:
    Tneighbordlg() : Taskparamkvform(" Construct 1st-order Neighborhood", "Neighborhood", 1145) {
        Inputfn.echoes("Input dataset: ");
        focalnodes.echoes("focal nodes: ");
        Outputfn.echoes("Output dataset: ", ui::EchoedAs::typed);
        add(parameters(focalnodes.labels("SpeedRow").hint("Enter list of row numbers, or <Dataset> ROW/COL no."),
                       IncludeFocal));
        focalnodes.after_browse_append(" COL 1").button("SpeedButton3").browse_button.hint("Select Filename");
        focalnodes.labels_button.hint("Select Labels");
        Outputfn.follow(Inputfn, "-Ego", ui::Stem::with_folder);
        Outputfn.notes_saved("Output egonet saved as dataset ");
        propose(Inputfn, Outputfn);
    }

private:
    void run() override {
        const bool include = IncludeFocal.settle(ui::AnswerShown::as_item);
        logfile log("Construct 1st-Order Neighborhood");
        ui::echo(log, Inputfn, focalnodes);
        log.putstr("Include focal nodes? ", include);
        ui::echo(log, Outputfn);

        tsmat network = load_dataset(Inputfn.text());
        if (network.nr() != network.nc())
            throw Error("Number of rows does not equal number of columns. This is not a network.");
        // The egonet is cut from this same matrix, so the recoded cells reach the output too.
        recodena(network, 0);
        // Labels are settled on the full matrix, before the cut gives the nodes new positions.
        network.rdvn = all_labels(network.rdvn, network.nr());
        network.cdvn = all_labels(network.cdvn, network.nc());
        const tstrvec relation = all_labels(network.mdvn, network.nm()).subset({1});

        const int n = network.calcn();
        const tivec focal = ParseSelectionWithin(focalnodes.text(), n, "nodes");
        const tivec nodes = first_order_neighborhood(network, focal, include);
        log.lf();
        // The factor 100.0 makes this a real division: 5 nodes of 20 print as 25.0.
        log.println("This egonet has {} nodes. It comprises {:.1f}% of all nodes in the network.", nodes.n(),
                    nodes.n() * 100.0 / network.nc());

        tsmat egonet = submatrix(network, nodes, nodes);
        egonet.mdvn = relation;
        DisplayMatrix(log, egonet, {.pw = 32000, .w = 0});
        Outputfn.save(log, egonet);

        settings.LastDataset = Outputfn.text();
        log.browse();
    }

    ui::SelectionEdit focalnodes{"focalnodes", "Focal node(s):", "", Inputfn, Dimension::rows};
    ui::YesNoCombo IncludeFocal{"IncludeFocal", "Include focal?", "Yes"};
};

}  // namespace

void RunExtractEgonet() { ui::show<Tneighbordlg>(); }

}  // namespace kovalt
