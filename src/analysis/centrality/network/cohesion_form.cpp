/*
 * Computes a set of whole-network cohesion measures for each matrix of a dataset and lays them out
 * with measures as rows and matrices as columns. Each matrix is stripped of self-ties and, if
 * asked, symmetrized before it is measured. Its values then become one column of the table, which
 * is saved and displayed after the loop. A flag gathered over all matrices decides whether a note
 * on disconnected networks follows.
 */
#include "analysis/centrality/network/commands.h"
#include "core/columns.h"
#include "core/node_list_editing.h"
#include "dataset/each_matrix.h"
#include "dataset/node_list_dataset.h"
#include "graph/cohesion_measures.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Labels and values are taken from the same array, so they cannot fall out of step. To add a
// measure, add one line here.
void store_column(tsmat& table, int k, const CohesionMeasures& m) {
    const std::pair<std::string, double> rows[] = {
        {"Avg Degree", m.average_degree},
        {"H-Index", m.h_index},
        {"Centralization", m.centralization},
        {"Density", m.density},
        {"Components", m.components},
        {"Component Ratio", m.component_ratio},
        {"Connectedness", m.connectedness},
        {"Fragmentation", m.fragmentation},
        {"Closure", m.closure},
        {"Avg Distance", m.average_distance},
        {"SD Distance", m.sd_distance},
        {"Diameter", m.diameter},
        {"Breadth", m.breadth},
        {"Compactness", m.compactness},
    };
    // Runs for every matrix, but a label already present is not added again, so the rows are named
    // once.
    for (const std::string& label : rows | std::views::keys) table.rdvn.appendifnew(label);
    storecol(table, k, rows | std::views::values);
}

class TCohesionDlg final : public ui::Form {
public:
    TCohesionDlg() : Form("  Network-level Cohesion Measures") {
        add(group("Files:", InputFn.button("SpeedButton1").echoes("Input dataset:"),
                  OutputFn.button("SpeedButton2").echoes("Output dataset:")));
        add(group("Options", IgnoreDirection.echoes("Ignore direction of ties:"),
                  IgnoreReflexiveTies.echoes("Ignore reflexive ties:")));
        // The box stays checked and disabled, because analyse() removes self-ties whatever its
        // state.
        IgnoreReflexiveTies.set_enabled(false);
        OutputFn.follow(InputFn, "-coh", ui::Stem::with_folder);
        require(InputFn);
    }

private:
    void run() override {
        tlogfile log("Network Cohesion", standard_footer);
        ui::echo(log, InputFn, OutputFn, IgnoreDirection, IgnoreReflexiveTies);
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) const {
        auto network = open_dataset<tnodelistds>(InputFn.text());
        require_square(network);
        // Measures such as density and distance are about pairs of nodes, and a single node has
        // none.
        if (network.nr() < 2) throw Error("You must have more than one node");
        network.mdvn.prefix = "Matrix: ";
        tsmat table;
        table.title = "Measures";
        // Each matrix fills one column, so the matrix labels of the input become the column
        // labels. The prefix has to be set before this copy.
        table.cdvn = network.mdvn;

        bool disconnected = false;
        const auto name = [&](int k) { return fmt::format("{}: {}", k, network.mdvn.labelget(k)); };
        const auto problem = [&](int k) { return "Problem with matrix " + name(k); };
        // The network holds matrix k while this runs, so the edits below change the data in memory
        // before they are measured.
        for_each_matrix(network, problem, [&](int k) {
            removereflexiveties(network);
            // After the union a tie from i to j alone also runs from j to i.
            if (IgnoreDirection.checked()) symunion(network);
            const CohesionMeasures measures = cohesion_measures(network);
            store_column(table, k, measures);
            // Counted after self-ties are gone, so a matrix with nothing but self-ties is also
            // reported as having none.
            if (network.countarcs() == 0) log.println("Matrix {} has no ties", name(k));
            // Once set, the flag stays set: a single matrix with two or more components is enough
            // for the warning, which is printed once for the whole dataset.
            disconnected |= measures.components > 1;
        });

        save_dataset(OutputFn.text(), table);
        displayasmatrix(log, table);
        log.writespaced(
            "For symmetric matrices, Centralization is Halden's degree centralization.\n"
            "For non-symmetric matrices, Centralization is indegree centralization.");
        if (disconnected)
            log.put("WARNING: Network is disconnected. Distance-based measures are calculated within components.");
    }

    ui::InputDataset InputFn{"InputFn", "Input Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Dataset:"};
    ui::CheckBox IgnoreDirection{"IgnoreDirection", "Ignore direction of ties"};
    ui::CheckBox IgnoreReflexiveTies{"IgnoreReflexiveTies", "Ignore reflexive ties", true};
};

}  // namespace

void ShowCohesionMeasures() { ui::show<TCohesionDlg>(); }

}  // namespace kovalt
