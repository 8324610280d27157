/*
 * Finds the cliques of a network and reports who is in them, how closely each node is tied to each
 * one and how they overlap. A run first reduces the network to the ties that go both ways; the
 * later steps work from that graph or from the list of cliques. The overlap clustering is optional
 * and comes last. The dialog remembers the names of the two overlap outputs, so that switching the
 * analysis off and on again brings them back.
 */
#include <new>

#include "analysis/cohesion/subgroups/commands.h"
#include "analysis/cohesion/subgroups/group_report.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix_ops.h"
#include "graph/group_overlap.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/main_memo.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

constexpr std::string_view no_output = "NONE";
constexpr int most_cliques_clustered = 255;

/// The pairs with a tie both ways, a tie being a present, positive cell. The log is told what that leaves out.
Graph mutual_ties(Log& log, const tsmat& m) {
    bool binary = true;
    // The test for valued ties rides on the building of the graph: a cell of 2 clears the flag,
    // while a cell that is no tie leaves it alone.
    const Graph sent(m, [&](float cell) {
        const bool tie = is_tie(cell);
        binary &= !tie || cell == 1;
        return tie;
    });
    // Two cells that are no ties are equal, so a pair that differs holds a tie.
    bool symmetric = true;
    for (int i = 1; i <= sent.n() && symmetric; ++i) {
        for (const int j : sent.getalters(i)) {
            // A mirror cell that is no tie counts as 0, so 1 against a missing or negative cell is
            // a difference, and so is 1 against 2.
            const float mirror = is_tie(m(j, i)) ? m(j, i) : 0;
            if (std::abs(m(i, j) - mirror) > 1e-7) symmetric = false;
        }
    }
    if (!binary) log.put("WARNING: Valued graph. All values > 0 treated as 1");
    if (!symmetric) log.put("NOTE: Directed graph. You may prefer to symmetrize first.");
    // Only pairs tied in both directions go on to the clique search; a tie from 1 to 2 without one
    // back is dropped.
    return sent.neighborhoods(TieDirection::both);
}

Groups extract_cliques(const Graph& ties, int minimum_size) {
    const Waiting waiting("Calculating ...");
    ui::add_to_main_memo("Starting to extract cliques.");
    Groups cliques = FindMaximalCliques(ties, minimum_size, Gauge::shown);
    ui::add_to_main_memo("Cliques extracted.");
    return cliques;
}

/// Row by row, since the table has a cell for every node and clique.
void report_participation(Log& log, const Groups& cliques, const Graph& ties, const tmat& network,
                          std::string_view output) {
    tsmat scores;
    scores.title = "Clique Participation Scores: Prop. of clique members that each node is adjacent to";
    scores.rdvn = network.rdvn;
    const int count = static_cast<int>(cliques.size());
    const bool shown = small_enough_to_print(network.nr());
    // A table too large to print gets its dimensions but no cells, so its rows must not be
    // touched; it is still handed to finish below.
    shown ? scores.allocsize(network.nr(), count, 1) : scores.setdim(network.nr(), count, 1);
    DatasetWriter writer(output);
    for_each_participation_row(cliques, ties, [&](int node, std::span<const float> shares) {
        // Each row goes to the dataset as it is computed, and a copy is kept only for printing.
        writer.cells().savetyped(shares);
        if (shown) std::ranges::copy(shares, scores.row(node).begin());
    });
    if (shown) DisplayMatrix(log, scores, {.d = 3});
    writer.finish(scores);
}

/// False if there is no room for it.
bool report_actor_overlaps(Log& log, const Groups& cliques, const tmat& network, const OverlapOutputs& outputs) {
    tsmat overlaps;
    try {
        // Only the building of this n by n matrix is guarded: running out of memory here ends the
        // overlap analysis, but the cliques already reported stand.
        overlaps = GroupCoMembership(cliques, network.nr());
    } catch (const std::bad_alloc&) {
        log.put("Unable to run cluster analysis due to lack of memory.\n");
        return false;
    }
    overlaps.title = "Actor-by-Actor Clique Co-Membership Matrix";
    overlaps.rdvn = network.rdvn;
    overlaps.cdvn = network.cdvn;
    ClusterOverlapMatrix(log, overlaps, outputs);
    return true;
}

void report_clique_overlaps(Log& log, const Groups& cliques, int n) {
    // A single clique has nothing to be clustered with. 255 cliques are still clustered, while 256
    // end the step without a word in the log.
    if (cliques.size() < 2 || cliques.size() > most_cliques_clustered) return;
    const OverlapOutputs outputs{"Clique-by-cliqueOverlap", "Clique-by-partition", tmat::display_limit};
    tsmat overlaps = shared_members(cliques, n);
    overlaps.title = "Clique-by-Clique Actor Co-membership matrix";
    ClusterOverlapMatrix(log, overlaps, outputs);
    log.println("\nClique-by-Clique co-membership matrix saved as dataset {}", outputs.overlap);
    log.println("Clique by clustering partition matrix saved as dataset {}", outputs.partition);
}

class TCliqueDlg final : public ui::Dialog {
public:
    TCliqueDlg() : Dialog("Cliques", 4060) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, MinSize.hint("Size of smallest clique to output. Range 1 to N."), Analyse, DiagramType,
            OutputClique, OutputCo, OutputPar, OutputProx);
        OutputClique.notes_saved("\nGroup indicator matrix saved as dataset ");
        OutputCo.notes_saved("Actor-by-Actor clique co-membership matrix saved as dataset ");
        OutputPar.notes_saved("Clique co-membership partition-by-actor indicator matrix saved as dataset ");
        hand_back(InputFn);
        keep_as_typed(OutputProx);
        Analyse.on_change([this] { restore_overlap_names(); });
    }

private:
    void activate() override {
        ShowDatasetName(InputFn, InputFn.text());
        // With the analysis off, both overlap outputs read NONE; restore_overlap_names undoes this
        // when it is switched on.
        if (Analyse.yes()) return;
        OutputCo.set_text(no_output);
        OutputPar.set_text(no_output);
    }

    /// Or both results would be saved under one name, "NONE".
    void restore_overlap_names() {
        if (!Analyse.yes()) return;
        // Only a field that reads NONE is replaced, so a name typed in the meantime stays.
        if (OutputCo.text() == no_output) ShowDatasetName(OutputCo, overlap_outputs_.overlap);
        if (OutputPar.text() == no_output) ShowDatasetName(OutputPar, overlap_outputs_.partition);
    }

    void validate() override {
        if (!StrToSmallintChecked(MinSize.text())) ask_again();
    }

    void run() override {
        // The names are kept only when the analysis is on, since otherwise both fields may read
        // NONE and the real names would be lost.
        if (Analyse.settle()) overlap_outputs_ = {OutputCo.text(), OutputPar.text()};
        logfile log("Cliques");
        log.putstr("Minimum Set Size:", MinSize.integer());
        ui::echo(log, InputFn);
        log.lf();
        try {
            analyse(log);
        } catch (const Error& failure) {
            ErrorMessage(failure.what());
            ask_again();
        }
        // Also reached after an Error, so the log can be read up to where the run stopped.
        log.browse();
    }

    void analyse(Log& log) const {
        auto network = load_square<tsmatds>(InputFn.text());
        const Graph ties = mutual_ties(log, network.take_matrix());
        const Groups cliques = extract_cliques(ties, MinSize.integer());
        save_group_indicator(OutputClique.text(), cliques, network);
        log.println("{} cliques found.\n", cliques.size());
        list_groups(log, cliques, network);
        report_participation(log, cliques, ties, network, OutputProx.text());

        // False both when the analysis is off and when memory runs out, so either way the clique
        // dataset is still noted and the overlap outputs are not.
        const bool clustered = Analyse.yes() && report_actor_overlaps(log, cliques, network, overlap_outputs_);
        OutputClique.saved(log);
        if (!clustered) return;
        OutputCo.saved(log);
        OutputPar.saved(log);
        report_clique_overlaps(log, cliques, network.nr());
        // Drawn from the partition dataset by its name, so it must follow the clustering that
        // writes it.
        DiagramType.draw_if_wanted(OutputPar.text());
    }

    /// The names last used, which outlast the runs without an analysis of overlaps.
    OverlapOutputs overlap_outputs_{"CliqueOverlap", "CliquePart"};
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit MinSize{"MinSize", "Minimum size:", "3"};
    ui::YesNoCombo Analyse{"Analyse", "Analyze pattern of overlaps:", "YES"};
    DiagramTypeCombo DiagramType{"Diagram type:", "Tree Diagram"};
    ui::OutputDataset OutputClique{"OutputClique", "(Output) Clique indicator matrix:", "CliqueSets"};
    // The initial text comes from overlap_outputs_, which must therefore be declared before this
    // field and the next.
    ui::OutputDataset OutputCo{"OutputCo", "(Output) Co-membership matrix:", overlap_outputs_.overlap};
    ui::OutputDataset OutputPar{"OutputPar", "(Output) Partition indicator matrix:", overlap_outputs_.partition};
    ui::OutputDataset OutputProx{"OutputProx", "(Output) Clique proximities:", "CliqueParticipation"};
};

}  // namespace

void RunCliques() { ui::show<TCliqueDlg>(); }

}  // namespace kovalt
