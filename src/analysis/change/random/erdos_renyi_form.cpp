/*
 * Asks for a node count, density and number of graphs, then writes that many Erdos-Renyi graphs to
 * one dataset and lists those that are not too large. The field readers throw on values out of
 * range, and both validation and the run go through them.
 */
#include <fmt/format.h>

#include "analysis/change/random/commands.h"
#include "analysis/change/random/erdos_renyi.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class Terdosrenyidlg final : public ui::Form {
public:
    Terdosrenyidlg() : Form("Erdos-Renyi Random Graphs") {
        add(group("Parameters", pNumNodes, pDensity, pNumGraphs, group("Type of graph:", pDirected, pUndirected),
                  outputfn.button("SpeedButton1")));
        // A change in any of the three fields rebuilds the output name, replacing one typed by
        // hand.
        for (ui::Edit* field : {&pNumNodes, &pDensity, &pNumGraphs}) field->on_change([this] { setoutputfile(); });
    }

private:
    // Nodes 50, density 0.10 and 1 graph give "ER-50-0p10-1"; the density's point becomes a p, so
    // it cannot read as the start of a file extension.
    void setoutputfile() {
        std::string density = pDensity.text();
        std::ranges::replace(density, '.', 'p');
        outputfn.set_text(fmt::format("ER-{}-{}-{}", pNumNodes.text(), density, pNumGraphs.text()));
    }

    // The values are dropped here; the calls matter for the errors they throw.
    void validate() override {
        nodes();
        graphs();
        density();
    }

    int nodes() const { return at_least_one(pNumNodes, "nodes"); }
    int graphs() const { return at_least_one(pNumGraphs, "graphs"); }

    static int at_least_one(const ui::Edit& field, std::string_view what) {
        const int value = field.integer();
        if (value < 1) throw Error(fmt::format("ERROR: The number of {} must be at least 1.", what));
        return value;
    }

    float density() const {
        const double value = pDensity.plain_real();
        // Written as a negation so that a NaN, which fails both comparisons, is refused too.
        if (!(value >= 0 && value <= 1)) throw Error("ERROR: The density must lie between 0 and 1.");
        // The tie count is worked out from this float, which can tip a half: 50 undirected nodes
        // have 1225 dyads, and 0.10 as a float gives slightly more than 122.5, hence 123 ties.
        return static_cast<float>(value);
    }

    void run() override {
        logfile log("Erdos-Renyi Graphs");
        const int n = nodes(), count = graphs();
        const float d = density();
        const DyadKind ties = pUndirected.checked() ? DyadKind::undirected : DyadKind::directed;
        const std::string title = fmt::format("Erdos-Renyi Random {} with {} density",
                                              ties == DyadKind::undirected ? "Graph" : "Digraph", pDensity.text());
        log.report([&] {
            DatasetWriter writer(outputfn.text(), datatype::integerdt);
            for (int g = 0; g < count; ++g) {
                checkpoint(g, count);
                // Each graph starts from the clock.
                system_generator.randomize();
                timat graph = erdos_renyi_graph(n, d, ties, system_generator);
                graph.title = title;
                writer.append(graph);
                // The title goes into the dataset only; clearing it after the append keeps it out
                // of the listing.
                graph.title.clear();
                print_unless_large(log, graph, {Measured::nodes},
                                   "Output suppressed for large network. Run DISPLAY to see values.",
                                   [&] { displayasmatrix(log, graph, {.w = 0}); });
            }
            writer.finish();
        });
    }

    ui::Edit pNumNodes{"pNumNodes", "Number of nodes:", "50"};
    ui::Edit pDensity{"pDensity", "Density:", "0.10"};
    ui::Edit pNumGraphs{"pNumGraphs", "Number of graphs:", "1"};
    ui::RadioButton pDirected{"pDirected", "Directed"};
    ui::RadioButton pUndirected{"pUndirected", "Undirected", true};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "ER-"};
};

}  // namespace

void ShowErdosRenyiRandomGraphs() { ui::show<Terdosrenyidlg>(); }

}  // namespace kovalt
