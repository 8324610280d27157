/*
 * Computes fifteen measures of the ego network of each node and saves them as a matrix with a row
 * for each node. The dialog checks the neighborhood type first, so that the run step can use it
 * without a test. That step loads a square network, turns its cells into plain ties, has the
 * measures computed, labels, saves and prints them, and records the output as the last dataset.
 */
#include <algorithm>

#include "analysis/ego/basic/commands.h"
#include "analysis/ego/basic/ego_basic_measures.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// Cells that read as a byte of 2 or more, which the measures count as a tie like any other.
bool has_values_above_one(const tsmat& network) {
    // Missing cells are ruled out first and raise no warning. A cell of 1.4 passes silently and
    // one of 1.5 warns, though both become ties.
    return std::ranges::any_of(network.cells(), [](float cell) { return !is_missing(cell) && cell >= 1.5f; });
}

// The order must match both the column labels set in run and the array that EgoMeasures::of
// returns, since nothing but position links the three.
constexpr std::array legend{
    "1.  Size. Size of ego network.",
    "2.  Ties. Number of directed ties.",
    "3.  Pairs. Number of ordered pairs.",
    "4.  Density. Ties divided by Pairs.",
    "5.  AvgDist. Average geodesic distance.",
    "6.  Diameter. Longest distance in egonet.",
    "7.  nWeakComp. Number of weak components.",
    "8.  pWeakComp. NWeakComp divided by Size.",
    "9.  2StepReach. # of nodes within 2 links of ego.",
    "10. 2StepPct. 2stepreach/(N-1).",
    "11. ReachEffic. 2StepReach divided max possible given degrees of alters.",
    "12. Broker. # of pairs not directly connected.",
    "13. Normalized Broker. Broker divided by number of pairs.",
    "14. Ego Betweenness. Betweenness of ego in own network.",
    "15. Normalized Ego Betweenness. Betweenness of ego in own network.",
};

class TEgoNetDialog final : public ui::Dialog {
public:
    TEgoNetDialog() : Dialog("Ego Network") {
        InputFn.echoes("Input dataset: ");
        add(InputFn.button("SpeedButton2").hint("Enter name of file containing input network."), EgoType,
            OutputFn.button("SpeedButton1").hint("Enter name of dataset to contain the centrality of each actor."));
        OutputFn.notes_saved("Ego network measures saved as dataset ", SavedAs::path_column);
        propose(InputFn);
        ask_again_after_error();
    }

private:
    void validate() override {
        // An unmatched entry leaves the optional empty, and run dereferences it without looking.
        if (!EgoType.read()) throw Error("The type of ego neighborhood must begin with I, O or U.");
    }

    void run() override {
        logfile log("Ego Networks");
        ui::echo(log, InputFn);
        log.lf();
        const tsmat network = open_network();
        if (has_values_above_one(network)) {
            log.put("WARNING: Data matrix was dichotomized.");
            log.lf();
        }
        // Only whether a cell exceeds the small bound counts: 0.5 and 3 become the same tie, 0 and
        // -1 none.
        tsmat measures = ego_basic_measures(Graph(network, [](float cell) { return cell > 1e-7f; }), *EgoType.read());
        measures.rdvn = network.rdvn;
        measures.cdvn = {"Size",       "Ties",      "Pairs",     "Density",    "AvgDist",
                         "Diameter",   "nWeakComp", "pWeakComp", "2StepReach", "2StepPct",
                         "ReachEffic", "Broker",    "nBroker",   "EgoBetween", "nEgoBetween"};
        measures.title = "Density Measures";
        save_dataset(OutputFn.text(), measures, older_conventions());
        DisplayMatrix(log, measures, {.w = 7, .d = 2});
        for (const char* line : legend) log.put(line);
        log.lf();
        OutputFn.saved(log);

        log.browse();
        // Stands last, so a run that ends in an error leaves the earlier setting in place.
        settings.LastDataset = OutputFn.text();
    }

    tsmat open_network() const {
        // Rows and columns have to stand for the same nodes, so a matrix that is not square is
        // refused before a graph is made.
        tsmat network = load_dataset(InputFn.text());
        if (!network.IsSquare()) throw Error("ERROR: Matrix " + InputFn.text() + " is not square.");
        return network;
    }

    ui::InputDataset InputFn{"InputFn", "Input network:"};
    ui::KeywordCombo<TieDirection> EgoType{
        "EgoType",
        "Type of ego neighborhood:",
        {"IN-NEIGHBORHOOD", "OUT-NEIGHBORHOOD", "UNDIRECTED"},
        "UNDIRECTED",
        {{"i", TieDirection::in}, {"o", TieDirection::out}, {"u", TieDirection::either}}};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "EgoNet"};
};

}  // namespace

void RunEgonetBasicMeasures() { ui::show<TEgoNetDialog>(); }

}  // namespace kovalt
