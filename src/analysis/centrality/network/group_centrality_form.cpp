/*
 * Computes degree and k-step reach for groups of nodes in each matrix of a network dataset, then
 * shows and saves them as one table with a row for each group. run opens the log and analyse does
 * the work: it opens the network, turns the actor-by-group dataset into rows of members and goes
 * through the matrices. For each matrix the chosen treatment is applied first, then store_measures
 * adds the scores to that matrix's part of the table. Directed matrices are scored a second time
 * on the reversed graph.
 */
#include "analysis/centrality/network/commands.h"
#include "analysis/centrality/network/group_centrality.h"
#include "core/measure_table.h"
#include "core/node_list_editing.h"
#include "dataset/each_matrix.h"
#include "dataset/input_checks.h"
#include "dataset/node_list_dataset.h"
#include "graph/treatment.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/treatment_choice.h"

namespace kovalt {
namespace {

/// A labelled row of members for each column of an actor-by-group dataset.
tnodelist loadgroups(const std::string& name, int actors) {
    const std::string mismatch = "Attribute dataset doesn't have the same number of actors as the network dataset.";
    auto memberships = open_dataset_or_say<tnodelistds>(name, mismatch);
    // Actor numbers serve as node numbers of the network later on, so both datasets must have the
    // same actors in the same order. Only their number is checked here.
    if (memberships.nr() != actors) throw Error(mismatch);
    memberships.loaddat();
    // The rows come in as actors with the groups they belong to. Turned round, a 1 for actor 3 in
    // column 2 makes node 3 a member of row 2.
    return transposeof(memberships);
}

class TGroupCentrality final : public ui::Form {
public:
    TGroupCentrality() : Form("Group Centrality") {
        add(group("Files", InputFn.button("SpeedButton1").echoes("Input network dataset:"),
                  GroupFn.button("SpeedButton2").echoes("Group Indicator dataset:"),
                  OutputFn.button("SpeedButton3").echoes("Output dataset:")));
        add(row(
            column(GraphType.hint("Undirected symmetrizes the data by the maximum method.").echoes("Treat data as:"),
                   Method),
            group("Measures", Degree, row(KstepReach, MaxSteps), Betweenness, row(BonacichPower, Beta), ARD,
                  Eigenvector),
            column(group("Report", ReportRawScores, ReportNormScores),
                   group("Degree Options", CountIsolates.echoes("Count isolates:")))));
        add(ui::note("IMPORTANT NOTE: This routine is designed for binary data. Valued data will be dichotomized. "));
        // analyse uses none of these controls, so they are shown but can't be changed.
        for (ui::Control* unavailable :
             std::initializer_list<ui::Control*>{&Betweenness, &BonacichPower, &Beta, &ARD, &Eigenvector, &Method})
            unavailable->set_enabled(false);
        OutputFn.follow(InputFn, "-grpcent");
    }

private:
    void run() override {
        logfile log("GROUP CENTRALITY MEASURES");
        ui::echo(log, InputFn, GroupFn, OutputFn, GraphType, CountIsolates);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        auto network = open_dataset<tnodelistds>(InputFn.text());
        require_square(network);
        const tnodelist groups = loadgroups(GroupFn.text(), network.nr());
        // Starts without columns, because their number depends on the boxes ticked and on which
        // matrices turn out to be directed.
        tsmat3 table(groups.nr(), 0, network.nm());
        table.title = "Centrality Measures";
        table.rdvn = groups.rdvn;
        table.mdvn = network.mdvn;
        tsmat types(network.nm(), 1);
        types.title = "Matrix Type: Directed or Undirected";
        types.rdvn = network.mdvn;
        types.cdvn.append("Directed");

        const auto treatment = GraphType.treatment();
        for_each_matrix(network, "Problem with matrix ", [&](int k) {
            // The treatment has to be applied before store_measures reads the same network. Its
            // result also decides which measures are computed and what they are called.
            const bool directed = GraphType.apply(network);
            // This sentence is for a single matrix with automatic detection. For several matrices,
            // the types table printed after the loop has a 1 for each directed one and a 0 for
            // each undirected one.
            if (treatment == Treatment::auto_detect && network.nm() == 1)
                log.put(directed ? "Network is directed." : "Network is undirected");
            types(k, 1) = directed;
            store_measures(table, k, network, groups, directed);
        });

        if (network.nm() > 1) DisplayMatrix(log, types, {.w = 10, .d = 0});
        log.lf();
        DisplayDataset(log, table, {.w = 8});
        save_dataset(OutputFn.text(), table);
    }

    void store_measures(tsmat3& table, int k, const Graph& graph, const tnodelist& groups, bool directed) const {
        // Raw and normalized scores are stored under separate names, the latter with an n in
        // front, as in nOutDeg. With both boxes off the scores are computed but not stored.
        const auto store = [&](const std::string& name, const GroupScores& scores) {
            if (ReportRawScores.checked()) store_measure(table, k, name, scores.raw);
            if (ReportNormScores.checked()) store_measure(table, k, "n" + name, scores.normalized);
        };
        if (Degree.checked()) {
            const Isolates isolates = CountIsolates.checked() ? Isolates::counted : Isolates::left_out;
            store(directed ? "OutDeg" : "Degree", group_degrees(graph, groups, isolates));
            // Scores follow the arcs away from a group, so the incoming version needs the reversed
            // graph. For an undirected matrix it would only repeat the first score.
            if (directed) store("Indeg", group_degrees(graph.reversed(), groups, isolates));
        }
        if (KstepReach.checked()) {
            const int steps = MaxSteps.integer_or(2);
            // The number of steps is part of the name: 3 steps on a directed matrix give
            // Out3StepReach and In3StepReach, on an undirected one 3StepReach.
            const std::string name = fmt::format("{}StepReach", steps);
            store(directed ? "Out" + name : name, group_reach(graph, groups, steps));
            if (directed) store("In" + name, group_reach(graph.reversed(), groups, steps));
        }
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::InputDataset GroupFn{"GroupFn", "Input Groups: (actor by group indicator matrix)"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures:"};
    ui::TreatmentChoice GraphType{"GraphType", "Data are ..."};
    ui::CheckBox Degree{"Degree", "Degree", true};
    ui::CheckBox KstepReach{"KstepReach", "K-step Reach", true};
    ui::Edit MaxSteps{"MaxSteps", "K:", "2"};
    ui::CheckBox ReportRawScores{"ReportRawScores", "Raw Scores"};
    ui::CheckBox ReportNormScores{"ReportNormScores", "Normalized", true};
    ui::CheckBox CountIsolates{"CountIsolates", "Count isolates", true};

    ui::CheckBox Betweenness{"Betweenness", "Betweenness"};
    ui::CheckBox BonacichPower{"BonacichPower", "Bonacich Power"};
    ui::Edit Beta{"Beta", "Beta:", "auto"};
    ui::CheckBox ARD{"ARD", "ARD (avg recip dist)"};
    ui::CheckBox Eigenvector{"Eigenvector", "Eigenvector"};
    ui::RadioGroup Method{"Method", "Calculation Method", {"Reduced graph"}};
};

}  // namespace

void ShowGroupCentrality() { ui::show<TGroupCentrality>(); }

}  // namespace kovalt
