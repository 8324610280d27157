/*
 * Offers three searches for relaxed cliques through one dialog template. What differs between them
 * sits in three constant Relaxation records, each the template argument of its own dialog type.
 * run() settles the overlap choice and the output names; analyse() then loads the network, reduces
 * it to an undirected graph, searches it, and saves and lists the groups. Co-membership, its
 * clustering and the diagram follow only if overlaps were asked for.
 */
#include <functional>

#include "analysis/cohesion/subgroups/commands.h"
#include "analysis/cohesion/subgroups/group_report.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/group_overlap.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "report/log.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

// Stands in an output field while overlaps are not wanted. activate() writes it, and run() swaps
// it for the default name if overlaps are wanted after all; a name typed by the user differs from
// it and is kept.
constexpr std::string_view no_output = "NONE";

/// What the three searches do differently.
struct Relaxation {
    std::string_view caption;
    int help_topic;
    std::string_view log_title;
    std::string_view value_caption;
    std::string_view minimum_hint;
    std::string_view indicator_caption;
    // The first three are default dataset names; diagram is a text for the diagram control.
    std::string_view indicator, overlap, partition, diagram;
    std::string_view partition_line;
    // Puts the number of nodes on a log line of its own before the search.
    bool writes_node_count;
    bool draws_dendrogram;
    bool asks_again_after_failure;
    // Gets the undirected graph, so a search never sees tie values or directions.
    std::function<Groups(const Graph&, int value, int minimum_size)> search;
    std::function<std::string(std::size_t found, int value)> found_line;
    // Writes the log lines for the two numbers, ahead of the echo of the input dataset.
    std::function<void(Log&, int value, int minimum_size)> parameters;
};

/// Both directions of every positive cell of the network read into bytes, by the older rule for integer cells (a
/// cell above 1E-7 and up to 0.5 is 1, a larger one rounded, a missing one 0); the log and a box say what that
/// changes.
Graph union_of_ties(Log& log, const bmatrix& m, const std::string& name) {
    // Reads m(j, i) for each m(i, j), so the matrix has to be square; analyse() loads it with
    // load_square.
    bool valued = false, symmetric = true;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            // The two flags are independent, since symmetry compares the presence of ties and not
            // their values: a pair with 2 one way and 1 the other is valued yet symmetric, while 1
            // and 0 is binary yet directed.
            const bool tie = m(i, j) > 0;
            valued |= tie && m(i, j) != 1;
            symmetric &= tie == (m(j, i) > 0);
        }
    }
    // A binary symmetric network is used as it stands, without a warning.
    if (!valued && symmetric) return Graph(m);
    if (valued) {
        log.put("WARNING: Valued graph. All values > 0 treated as 1");
        show_warning("WARNING: File " + name + " should only contain binary values.");
    }
    if (!symmetric) {
        log.put("WARNING: Directed graph. Direction of arcs ignored.");
        show_warning("WARNING: File " + name + " should be symmetric.");
    }
    // Also reached by a valued network that is symmetric, where joining the two directions adds no
    // tie.
    return Graph(m).symmetrized();
}

// The record is a reference parameter, so it needs static storage, which the constants at
// namespace scope have. Each record gives a separate class, and its captions and defaults are read
// when a dialog is constructed.
template <const Relaxation& relaxation>
class RelaxedCliquesDialog final : public ui::Dialog {
public:
    RelaxedCliquesDialog() : Dialog(relaxation.caption, relaxation.help_topic) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.hint("Browse files"), Value, MinSize.hint(relaxation.minimum_hint), Analyse, DiagramType,
            OutputClique.hint("Browse files"), OutputCo.hint("Browse files"), OutputPar.hint("Browse files"));
        OutputClique.notes_saved("\nGroup indicator matrix saved as dataset ");
        OutputCo.notes_saved("Group co-membership matrix saved as dataset ");
        OutputPar.notes_saved(relaxation.partition_line);
        hand_back(InputFn);
        require_integer(Value);
        require_integer(MinSize);
        if (relaxation.asks_again_after_failure) ask_again_after_error();
    }

private:
    void activate() override {
        // A positive answer leaves the two names alone; run() replaces the placeholder when it is
        // needed.
        if (Analyse.yes()) return;
        OutputCo.set_text(no_output);
        OutputPar.set_text(no_output);
    }

    void run() override {
        // The answer is taken once and passed on to analyse(), so the names filled in here and the
        // outputs written there cannot disagree.
        const bool overlaps = Analyse.settle();
        if (overlaps) {
            // The names are tested separately, so one typed by hand survives while the other gets
            // its default.
            if (OutputCo.text() == no_output) OutputCo.set_text(relaxation.overlap);
            if (OutputPar.text() == no_output) OutputPar.set_text(relaxation.partition);
        }
        logfile log(relaxation.log_title);
        relaxation.parameters(log, Value.integer(), MinSize.integer());
        ui::echo(log, InputFn);
        log.lf();
        log.report([&] { analyse(log, overlaps); });
    }

    void analyse(Log& log, bool overlaps) const {
        // The conversion to bytes comes before the test for values: a cell of 0.3 has become 1 and
        // counts as binary, while 1.7 has become 2 and brings the warning about valued data.
        const auto network = load_square<bmatrix>(InputFn.text());
        const Graph ties = union_of_ties(log, network, InputFn.text());
        if (relaxation.writes_node_count) log.println("{}", network.nr());
        // The search works on the reduced graph; the network itself is kept for the size and
        // labels that the outputs need.
        const Groups groups =
            while_waiting([&] { return relaxation.search(ties, Value.integer(), MinSize.integer()); }, Gauge::hidden);
        save_group_indicator(OutputClique.text(), groups, network);
        log.println("{}\n", relaxation.found_line(groups.size(), Value.integer()));
        list_groups(log, groups, network);
        if (overlaps) {
            tsmat co_membership = GroupCoMembership(groups, network.nr());
            // The labels are attached before the call below, which prints and saves this matrix.
            co_membership.rdvn = network.rdvn;
            co_membership.cdvn = network.cdvn;
            // The row limit for the level diagram is not given, so the default in OverlapOutputs
            // holds.
            ClusterOverlapMatrix(log, co_membership, {OutputCo.text(), OutputPar.text()});
        }
        OutputClique.saved(log);
        if (!overlaps) return;
        OutputCo.saved(log);
        OutputPar.saved(log);
        // The diagram is drawn from the saved partition dataset, so it has to come after
        // ClusterOverlapMatrix() has been given that name to write.
        if (relaxation.draws_dendrogram) DiagramType.draw_if_wanted(OutputPar.text());
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    // The control's name hangs on the exact caption: "Value of K:" gives ValueK and other captions
    // give ValueN. Rewording the caption in the k_plexes record would therefore rename the control
    // as well.
    ui::Edit Value{relaxation.value_caption == "Value of K:" ? "ValueK" : "ValueN", relaxation.value_caption, "2"};
    ui::Edit MinSize{"MinSize", "Minimum size:", "3"};
    ui::YesNoCombo Analyse{"Analyse", "Analyse pattern of overlaps:", "YES"};
    DiagramTypeCombo DiagramType{"Diagram Type:", relaxation.diagram};
    ui::OutputDataset OutputClique{"OutputClique", relaxation.indicator_caption, relaxation.indicator};
    ui::OutputDataset OutputCo{"OutputCo", "(Output) Co-membership matrix:", relaxation.overlap};
    ui::OutputDataset OutputPar{"OutputPar", "(Output) Partition indicator matrix:", relaxation.partition};
};

// Shared by the n-clique and n-clan records; the k-plex record brings its own lines.
void distance_parameters(Log& log, int value, int minimum_size) {
    log.putstr("Max Distance (n-):", value);
    log.putstr("Minimum Set Size:", minimum_size);
}

// The one record that logs the node count and asks again after an error. Its found_line puts n
// into the text, so 7 groups at n = 2 read "7 2-cliques found."
const Relaxation n_cliques{
    .caption = "N-Clique",
    .help_topic = 4070,
    .log_title = "N-cliques",
    .value_caption = "Value of N:",
    .minimum_hint = "Size of smallest n-clique to output. Range 1 to N.",
    .indicator_caption = "(Output) Clique indicator matrix:",
    .indicator = "NClqSets",
    .overlap = "NClqOver",
    .partition = "NClqPart",
    .diagram = "Tree Diagram",
    .partition_line = "Group co-membership partition-by-actor indicator matrix saved as dataset ",
    .writes_node_count = true,
    .draws_dendrogram = true,
    .asks_again_after_failure = true,
    .search = FindNCliques,
    .found_line = [](std::size_t found, int n) { return fmt::format("{} {}-cliques found.", found, n); },
    .parameters = distance_parameters,
};

// Takes the same two parameters as n_cliques but draws no dendrogram, even when overlaps are
// analysed.
const Relaxation n_clans{
    .caption = "N-Clan",
    .help_topic = 4080,
    .log_title = "N-Clans",
    .value_caption = "Value of N:",
    .minimum_hint = "Size of smallest n-clique to output. Range 1 to N.",
    .indicator_caption = "(Output) Group indicator matrix:",
    .indicator = "NClanSet",
    .overlap = "NClanOvr",
    .partition = "NClanPrt",
    .diagram = "Tree Diagram",
    .partition_line = "Group co-membership actor-by-partition indicator matrix saved as dataset ",
    .writes_node_count = false,
    .draws_dendrogram = false,
    .asks_again_after_failure = false,
    .search = FindNClans,
    .found_line = [](std::size_t found, int n) { return fmt::format("{} {}-clans found.", found, n); },
    .parameters = distance_parameters,
};

// Its found_line ignores the second argument, so 7 groups read "7 k-plexes found." whatever k was.
const Relaxation k_plexes{
    .caption = "K-Plex",
    .help_topic = 4090,
    .log_title = "K-Plex",
    .value_caption = "Value of K:",
    .minimum_hint = "Size of smallest n-clique to output. Range 1 to N. Normally at least K + 2.",
    .indicator_caption = "(Output) Group indicator matrix:",
    .indicator = "KPlexSet",
    .overlap = "KPlexOvr",
    .partition = "KPlexPrt",
    .diagram = "Dendrogram",
    .partition_line = "Group co-membership actor-by-partition indicator matrix saved as dataset ",
    .writes_node_count = false,
    .draws_dendrogram = true,
    .asks_again_after_failure = false,
    .search = FindKPlexes,
    .found_line = [](std::size_t found, int) { return fmt::format("{} k-plexes found.", found); },
    .parameters =
        [](Log& log, int k, int minimum_size) {
            // With K = 2, a set of 5 nodes qualifies when each member is tied to at least 3 of the
            // others.
            log.putstr("Value of K:",
                       std::to_string(k) + " (each member of a K-plex of size N has N-K ties to other members)");
            log.println("Minimum Set Size = {}", minimum_size);
        },
};

}  // namespace

void RunNCliques() { ui::show<RelaxedCliquesDialog<n_cliques>>(); }
void RunNClans() { ui::show<RelaxedCliquesDialog<n_clans>>(); }
void RunKPlexes() { ui::show<RelaxedCliquesDialog<k_plexes>>(); }

}  // namespace kovalt
