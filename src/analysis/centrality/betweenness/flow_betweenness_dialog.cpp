/*
 * Lets the user choose a network and reports its flow betweenness. The run loads the capacities,
 * picks the undirected or directed computation by testing for symmetry, and prints the flows and
 * totals. It then turns the one result into two score tables, from the lost shares and from the
 * lost flow, each saved under its own name and printed with its centralization and statistics.
 */
#include "analysis/centrality/betweenness/commands.h"
#include "analysis/centrality/betweenness/flow_betweenness.h"
#include "core/columns.h"
#include "core/matrix_tests.h"
#include "core/vector_math.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "numeric/statistics/measure_statistics.h"
#include "platform/paths.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

FlowBetweenness compute(const tdmat& network, bool symmetric) {
    // Lives until the return value has been computed, so the waiting display covers the whole
    // calculation.
    const Waiting waiting("Calculating ...", Gauge::hidden);
    return symmetric ? undirected_flow_betweenness(FlowNetwork(network))
                     : directed_flow_betweenness(FlowNetwork(network));
}

/// A total in 23 characters, such as " 1.20000000000000E+0001".
std::string scientific(float total) {
    std::string text = fmt::format("{: .14E}", static_cast<double>(total));
    // The format writes two exponent digits for any finite float, and the insertion makes them
    // four: 12 is first " 1.20000000000000E+01", and "00" goes in before the last two characters.
    return text.insert(text.size() - 2, "00");
}

void print_flows(Log& log, const FlowBetweenness& result) {
    display(log, result.flows, {.pw = 80, .w = 0, .d = 0});
    log.lf();
    for (const double total : result.flow_among_others) log.put(scientific(static_cast<float>(total)));
    log.lf();
}

/// The scores beside their percentages of the highest possible ones.
smatrix score_table(const tdvec& scores, const tdvec& highest, const tstrvec& labels) {
    smatrix table(scores.n(), 2);
    table.rdvn = labels;
    table.cdvn = {"FlowBet", "nFlowBet"};
    for (int node = 1; node <= scores.n(); ++node) {
        table.fput(node, 1, scores[node]);
        // A highest possible score of 0, as in a network of two nodes, gives a missing percentage
        // instead of a division by 0. With five nodes the highest lost share is 4 * 3 = 12, so a
        // score of 3 becomes 25.
        table.fput(node, 2, highest[node] > 0 ? table(node, 1) * 100.0 / highest[node] : missing);
    }
    return table;
}

void save_and_print(Log& log, smatrix table, const std::string& name) {
    table.save(name);
    display(log, table, {.w = 13});
    // The index needs at least two percentages, since it divides by their number less one.
    if (const tstatsrec percent = getstats(extractcolumn(table, 2)); percent.n > 1) {
        // The sum of the gaps to the largest percentage, divided by n - 1. For 50, 10 and 0 it is
        // (3 * 50 - 60) / 2 = 45. A star-like case of 100 and otherwise 0 reaches 100.
        const double centralization = (percent.n * percent.max - percent.tot) / (percent.n - 1);
        log.writespaced("Network Centralization Index = " + FloatToStrPad(centralization, 0, 3) + "%");
    }
    print_measure_statistics(log, table, {.w = 13});
}

class TFlowBetweenDlg final : public ui::Dialog {
public:
    TFlowBetweenDlg() : Dialog("Flow Betweenness", 4160) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, Output);
        Output.notes_saved("Output actor-by-centrality measure matrix saved as dataset ");
        propose(InputFn, Output);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void run() override {
        logfile log("Flow BETWEENNESS CENTRALITY MEASURES");
        ui::echo(log, InputFn);
        log.lf();
        const tdmat network = whole_capacities(load_square<tdmat>(InputFn.text()), WeakTies::count_as_one);
        if (network.nm() > 1) log.put("\nWARNING: This procedure only operates on the first relation in a datafile");
        // Decides which algorithm runs: the undirected one is meant only for symmetric capacities.
        const bool symmetric = IsSymmetric(network);
        log.put(symmetric ? "Dataset is symmetric." : "Dataset is not symmetric.");

        const FlowBetweenness result = compute(network, symmetric);
        print_flows(log, result);
        const int n = network.nr();
        // Each of the (n - 1)(n - 2) ordered pairs of other nodes can lose at most its whole flow,
        // a share of 1, so that count is the highest score for every node.
        save_and_print(log, score_table(result.lost_shares, tdvec(n, (n - 1.0) * (n - 2.0)), network.rdvn),
                       Output.text());

        log.put(
            "Important note:\n"
            "  This version incorporates a new approach to implementing the\n"
            "  Halden et al concept of flow betweenness that can yield values\n"
            "  that are different from those computed by versions of KOVALT prior to 5.2.0.0");
        log.writespaced("The following output is provided for backward compatibility only.");
        // Kept in the folder of the main output, with the prefix on the file name alone, so
        // "FlowBetweenness" is joined by "old-FlowBetweenness".
        const std::string older_output = join_path(folder_of(Output.text()), "old-" + BaseFileName(Output.text()));
        // Here the highest score differs by node: it is the flow among the others, all of which
        // would be lost at worst.
        save_and_print(log, score_table(result.lost_flow, result.flow_among_others, network.rdvn), older_output);

        Output.saved(log);
        log.println("Scores computed by older method saved as dataset {}", older_output);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "FlowBetweenness"};
};

}  // namespace

void RunFlowBetweenness() { ui::show<TFlowBetweenDlg>(); }

}  // namespace kovalt
