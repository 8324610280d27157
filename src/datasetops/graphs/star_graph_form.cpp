/*
 * Generates a star network of a given size, with node 1 at the centre, from a form. A negative
 * number of nodes is refused by validate; the run builds the matrix, saves it as integers and
 * shows it in the log.
 */
#include "dataset/dataset.h"
#include "datasetops/graphs/commands.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class StarType { out_star, in_star, undirected };

/// Node 1 tied to each other node.
timat star(int n, StarType type) {
    timat m(n, n);
    for (int k = 2; k <= n; ++k) {
        // Each condition leaves out one direction, so undirected passes both. For 4 nodes an
        // out-star sets (1, 2), (1, 3) and (1, 4), an in-star the mirrored cells, and undirected
        // all six. With 0 or 1 nodes the loop makes no turn.
        if (type != StarType::in_star) m(1, k) = 1;
        if (type != StarType::out_star) m(k, 1) = 1;
    }
    m.title = "Star Graph";
    return m;
}

class TStarGraph final : public ui::Form {
public:
    TStarGraph() : Form("  Star Graph") {
        add(group("Parameters", outputfn.echoes("Output dataset"), pNumNodes.echoes("Number of nodes")),
            TypeofGraph.echoes("Type of graph"));
        pNumNodes.on_change([this] { outputfn.set_text(StripExtension(outputfn.text()) + "-" + pNumNodes.text()); });
    }

private:
    int nodes() const { return pNumNodes.integer_or(0); }

    void validate() override {
        if (nodes() < 0) throw Error("The number of nodes cannot be negative.");
    }

    void run() override {
        tlogfile log("Star Graphs", standard_footer);
        ui::echo(log, outputfn, pNumNodes, TypeofGraph);
        log.lf();
        log.report(
            [&] {
                const timat m = star(nodes(), TypeofGraph.as<StarType>());
                save_dataset(outputfn.text(), m, datatype::integerdt);
                displayasmatrix(log, m);
            },
            AfterFailure::show);
    }

    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "Star-100"};
    ui::Edit pNumNodes{"pNumNodes", "Number of nodes:", "100"};
    // Keep the captions in the order of the StarType enumerators, to which run converts the
    // choice.
    ui::RadioGroup TypeofGraph{"TypeofGraph", "Type of Graph", {"Out-Star", "In-Star", "Undirected"}, 2};
};

}  // namespace

void ShowStarGraph() { ui::show<TStarGraph>(); }

}  // namespace kovalt
