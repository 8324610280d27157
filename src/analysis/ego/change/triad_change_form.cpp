/*
 * Runs the form that reports how the triads around each ego change type between two periods. The
 * run logs the choices, opens both periods, and asks one TriadChange for a 6 by 6 table for each
 * ego. Each table fills a matrix of the node-level dataset, adds to the network-level sums, and
 * gives its brokerage column to a third matrix. The three results are then printed and saved in
 * turn.
 */
#include "analysis/ego/change/commands.h"
#include "analysis/ego/change/triad_change.h"
#include "analysis/ego/two_periods.h"
#include "core/matrix3.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The labels stand in the order of the type codes, so type t has label t + 1 in these vectors,
// which count from 1.
tstrvec type_labels() {
    tstrvec labels;
    for (const char* label : triad_labels) labels.append(label);
    return labels;
}

class TEgonetUndirTriadChange final : public ui::Form {
public:
    TEgonetUndirTriadChange() : Form(" Changes in Undirected Triads with Egonets", 4136) {
        nodelevelfn.notes_saved("Node-level changes saved as dataset ");
        networklevelfn.notes_saved("Overall changes saved as dataset ");
        InputFn.echoes("Input Network:");
        Memo1.set_read_only(true);
        add(InputFn.button("SpeedButton1"), nodelevelfn.button("SpeedButton5"), networklevelfn.button("SpeedButton2"),
            row(Ego2Alter.echoes("Defining ego-alter ties:"), New2Old.echoes("Defining alter-alter ties:")), Memo1);
        nodelevelfn.follow(InputFn, "-ETCNod", ui::Stem::with_folder);
        networklevelfn.follow(InputFn, "-ETCNet", ui::Stem::with_folder);
        focus_first(InputFn);
    }

private:
    // The choices are logged before analyse opens the input, so the log holds them even when the
    // analysis fails.
    void run() override {
        logfile log("Egonet Change");
        ui::echo(log, InputFn, Ego2Alter, New2Old, nodelevelfn, networklevelfn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        TwoPeriods periods = open_two_periods(log, InputFn.text());
        const tsmatds& network = periods.header();
        // The node-level dataset has a matrix for each ego.
        require_cells(network, InputFn.text());
        const int n = network.nr();
        const auto [first, second] = periods.sparse();

        // The matrix count comes last here but the ego comes first in nodes(ego, row, column).
        tsmat3 nodes(6, 6, n);
        nodes.rdvn = nodes.cdvn = type_labels();
        nodes.mdvn = network.rdvn;
        nodes.title = "Node-Level Changes in Triad types from T1 to T2 (rows are T1, cols are T2)";
        tsmat whole(6, 6);
        whole.rdvn = whole.cdvn = type_labels();
        whole.title = "Network-level Changes in Triad types from T1 to T2 (rows are T1, cols are T2)";
        // One row for each ego: six columns for the type at the first period, then their total.
        tsmat paths(n, 7);
        paths.rdvn = network.rdvn;
        for (const char* label : triad_labels) paths.cdvn.append(std::string("f") + label);
        paths.cdvn.append("Total");
        paths.title = "Paths to brokerage in T2";

        // One object serves all egos, since the merged lists and pair counts it builds depend on
        // the network and not on the ego.
        TriadChange change(first, second, Ego2Alter.as<TieDirection>(), New2Old.as<AlterTie>());
        // Summed as doubles and narrowed once at the end. A float holds whole numbers exactly only
        // up to 16777216, and the triads of 400 nodes already come to 400 x 399 x 398 / 2 =
        // 31760400.
        std::array<std::array<double, 6>, 6> sums{};
        for (int ego = 1; ego <= n; ++ego) {
            checkpoint(ego - 1, n);
            const TriadTable table = change.of(ego);
            std::int64_t brokerage = 0;
            for (int a = 0; a < 6; ++a) {
                for (int b = 0; b < 6; ++b) {
                    // Types count from 0 and matrix cells from 1, hence the + 1.
                    nodes(ego, a + 1, b + 1) = static_cast<float>(table[a][b]);
                    sums[a][b] += static_cast<double>(table[a][b]);
                }
                // Column 4 is E2A0 at the second period, so this is the number of the ego's
                // brokerage triads there that had type a at the first. With table[2][4] = 3, three
                // of them came from E1A0. Row 4 holds those that were brokerage at both periods,
                // and they are part of the total too.
                paths(ego, a + 1) = static_cast<float>(table[a][4]);
                brokerage += table[a][4];
            }
            paths(ego, 7) = static_cast<float>(brokerage);
        }
        // The sums run over egos, so three nodes are counted three times, once from the view of
        // each. Four nodes make 4 triples and a grand total of 12.
        for (int a = 0; a < 6; ++a) {
            for (int b = 0; b < 6; ++b) whole(a + 1, b + 1) = static_cast<float>(sums[a][b]);
        }

        DisplayMatrix(log, whole, {.w = 6});
        for (const char* line :
             {"E0A0 = Null triads (no ties)", "E0A1 = Ego has not ties but the two potential alters are tied.",
              "E1A0 = Ego has tie to one alter; other potential alter is isolate.",
              "E1A1 = Ego has tie to one alter, who is tied to the other potential alter.",
              "E2A0 = (Brokerage) Ego has ties to both alters, who are not tied to each other.",
              "E2A1 = (No brokerage) Ego has ties to both alters, who are tied to each other."}) {
            log.put(line);
        }
        save_dataset(networklevelfn.text(), whole);
        DisplayDataset(log, nodes, {.w = 6});
        save_dataset(nodelevelfn.text(), nodes);
        log.lf();
        DisplayMatrix(log, paths, {.w = 6});
        // This dataset has no field on the form: its name is fixed and the same for each run.
        save_dataset("paths2brokerage", paths);
        log.lf();
        // Noted only after all three datasets have been saved.
        networklevelfn.saved(log);
        nodelevelfn.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "(Input) Network dataset:"};
    ui::OutputDataset nodelevelfn{"nodelevelfn", "(Output) Node-level measures:"};
    ui::OutputDataset networklevelfn{"networklevelfn", "(Output) Network-level measures:"};
    ui::RadioGroup Ego2Alter{
        "Ego2Alter", "Define egonet by", {"Outgoing ties", "Incoming ties", "Reciprocated", "Any kind of tie"}};
    // The items stand in the order of AlterTie's values, because the choice is read back as that
    // enum.
    ui::RadioGroup New2Old{"New2Old", "Alter-Alter ties ", {"Reciprocated", "Any kind of tie"}, 1};
    ui::Memo Memo1{"Memo1",
                   "",
                   {"The input dataset holds the network at two time periods, one matrix each.",
                    "The analysis counts changes in the types of undirected triads around each ego."}};
};

}  // namespace

void ShowEgonetUndirectedTriadChange() { ui::show<TEgonetUndirTriadChange>(); }

}  // namespace kovalt
