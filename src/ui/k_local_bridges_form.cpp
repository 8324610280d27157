/*
 * Computes, for the ties of a network, how far apart their ends lie once the tie is broken, and
 * reports this in one of two forms. A Style fixed at compile time holds what differs between the
 * forms, and one class template serves both. Running a form writes the log's heading, then
 * analyses the network matrix by matrix inside the log's report. Depending on the style, the
 * extents are printed and saved in each pass or once after the last, and row statistics for the
 * nodes may follow.
 */
#include "ui/k_local_bridges_form.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "dataset/dataset.h"
#include "graph/bridging_extents.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/displays.h"
#include "ui/form.h"
#include "ui/progress_dialog.h"

namespace kovalt::ui {
namespace {

// -1 marks a width or a number of decimals that the style leaves open; it is handed to
// DisplayMatrix as it is.
struct Format {
    int w = -1;
    int d = -1;
};

/// What sets the two forms apart.
struct Style {
    int help_topic = 0;
    std::string_view dyadic_caption;
    std::string_view node_caption;
    /// Every matrix printed while it is small and saved, and node statistics for a single matrix; else the last
    /// matrix alone, printed whole, with its node statistics.
    bool every_matrix = true;
    /// Whether a node's tie to itself is examined too.
    bool examine_loops = false;
    /// The printed tables' cell widths and decimals, as for DisplayMatrix.
    Format extents_format;
    Format statistics_format;
    AfterFailure after_failure = AfterFailure::discard;
};

// Fields that a form does not name keep the defaults in Style, so the full form prints every
// matrix and skips loops, and the short one has help topic 0. A changed default therefore alters a
// form silently.
constexpr Style style_of(KLocalBridges form) {
    if (form == KLocalBridges::full) {
        return {.help_topic = 4355,
                .dyadic_caption = "(Output) Dyadic Dataset:",
                .node_caption = "(Output) Node Dataset:",
                .extents_format = {.d = 0},
                .statistics_format = {.w = 9, .d = 1}};
    }
    return {.dyadic_caption = "(Output) Output Dataset:",
            .node_caption = "(Output) Output Dataset:",
            .every_matrix = false,
            .examine_loops = true,
            .extents_format = {.w = 8},
            .statistics_format = {.w = 8},
            .after_failure = AfterFailure::show};
}

// The form is a template argument, not a constructor argument, because `style` has to be a
// constant for `if constexpr` and is already used by the initializers of the members.
template <KLocalBridges form>
class KLocalBridgesForm final : public Form {
public:
    KLocalBridgesForm() : Form(" K-Local Bridges", style.help_topic) {
        StatsFn.notes_saved("Node-level stats saved as dataset ");
        OutputFn.notes_saved("Bridging extents saved as dataset ");
        constexpr std::string_view hint =
            "Outputs matrix  X where xij = length of shortest path between two nodes, if the tie is broken";
        add(group("Datasets:", InputFn.button("Inputfnbtn"), OutputFn.button("evalbtn").hint(hint),
                  StatsFn.button("SpeedButton1").hint(hint)));
        if constexpr (style.every_matrix) {
            add(row(nonadjacentpairs, disconnectedpairs), ProgressBar1);
            // Clears what an earlier run left on the bar.
            ProgressBar1.on_activate([] { ProgressBar::show_fraction(0); });
        } else {
            add(row(nonadjacentpairs, disconnectedpairs));
        }
        // The suffixes differ so that the two datasets proposed for one input do not share a name.
        OutputFn.follow(InputFn, "-kloc");
        StatsFn.follow(InputFn, "-klocStats");
    }

private:
    static constexpr Style style = style_of(form);

    void run() override {
        logfile log("K-LOCAL BRIDGES");
        log.dataset(InputFn.text());
        log.putfn("Output dataset:", OutputFn.text());
        log.putstr("Val. for non-adjacent pairs:", nonadjacentpairs.text());
        log.putstr("Val. for disconnected pairs:", disconnectedpairs.text());
        log.lf();
        // The analysis runs inside report(), so the style decides what becomes of a log whose
        // analysis fails.
        log.report([&] { analyse(log); }, style.after_failure);
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputFn.text());
        require_square(network);
        const BridgingOptions options{.fill = nonadjacentpairs.as<NonAdjacentFill>(),
                                      .disconnected = disconnectedpairs.as<DisconnectedArc>(),
                                      .examine_loops = style.examine_loops};
        if (!style.every_matrix) show_progress_dialog();
        std::optional<DatasetWriter> writer;
        // One writer spans all passes, so that the matrices end up in a single dataset, completed
        // by finish() after the loop. The short form leaves it empty and must not touch it.
        if (style.every_matrix) writer.emplace(OutputFn.text());
        // Declared outside the loop because the last matrix is still needed afterwards, for the
        // node statistics and for everything the short form prints.
        tsmat extents;
        // The number k is not used: each pass takes the matrix that `network` holds at that
        // moment.
        for ([[maybe_unused]] const int k : network.matrices()) {
            const Graph graph(static_cast<const tsmat&>(network));
            BridgingExtents found = bridging_extents(graph, options, [&](int node) { progress(graph, node); });
            if (style.every_matrix) log.println("Number of ties: {}", found.arcs);
            extents = std::move(found.extents);
            // The move above replaced the whole matrix, so these are copied from the network again
            // in every pass.
            extents.rdvn = network.rdvn;
            extents.cdvn = network.cdvn;
            extents.mdvn = network.mdvn;
            extents.title = "K-Local Bridge Distances";
            // The short form computes every matrix but keeps only the last, as the next pass
            // overwrites `extents`.
            if (!style.every_matrix) continue;
            print_unless_large(
                log, extents, {Measured::rows},
                fmt::format("Run Display on {} to see results.\n", BaseFileName(OutputFn.text())),
                [&] { DisplayMatrix(log, extents, {.w = style.extents_format.w, .d = style.extents_format.d}); });
            writer->append(extents);
        }
        if (style.every_matrix) {
            writer->finish();
        } else {
            DisplayMatrix(log, extents, {.w = style.extents_format.w, .d = style.extents_format.d});
            save_dataset(OutputFn.text(), extents);
            OutputFn.saved(log);
            log.lf();
        }

        // Geodesic distances in the cells of non-adjacent pairs would be averaged in with the
        // extents, so that choice rules the statistics out. With three matrices and zeros as fill,
        // the full form gives none, while the short one gives those of the third matrix.
        const bool node_level =
            options.fill != NonAdjacentFill::geodesic_distance && (network.nm() == 1 || !style.every_matrix);
        if (node_level) {
            // A pair that no tie joins holds 0, which is no extent.
            for (float& cell : extents.cells()) cell = cell == 0 ? missing_as<float> : cell;
            tsmat statistics = RowStatistics(extents, Diagonal::excluded);
            statistics.rdvn = extents.rdvn;
            DisplayMatrix(log, statistics, {.w = style.statistics_format.w, .d = style.statistics_format.d});
            save_dataset(StatsFn.text(), statistics);
            if (!style.every_matrix) StatsFn.saved(log);
            log.lf();
        }
        // The full form names its datasets together at the end; the short one has already named
        // each as it was saved.
        if (style.every_matrix) {
            OutputFn.saved(log);
            if (node_level) StatsFn.saved(log);
            log.lf();
        }
    }

    static void progress(const Graph& graph, int node) {
        if (style.every_matrix) {
            // The bar moves at every tenth node only: node 30 of 120 sets it to 0.25. The cast
            // keeps the division from being one of integers.
            if (node % 10 == 0) ProgressBar::show_fraction(static_cast<double>(node) / graph.n());
        } else {
            report_progress(fmt::format("{}: {} alters", node, graph.getnumalters(node)));
            checkpoint(node - 1, graph.n());
        }
    }

    InputDataset InputFn{"InputFn", "Input Network Dataset:"};
    OutputDataset OutputFn{"OutputFn", style.dyadic_caption};
    OutputDataset StatsFn{"StatsFn", style.node_caption};
    RadioGroup nonadjacentpairs{"nonadjacentpairs", "What to output for non-adjacent pairs",
                                items_for<NonAdjacentFill>("Zeros", "Geodesic Distance", "Missing values")};
    RadioGroup disconnectedpairs{
        "disconnectedpairs", "What to output for disconnected pairs",
        items_for<DisconnectedArc>("Missing value", "Max observed distance +1", "Max possible distance (N)"), 2};
    ProgressBar ProgressBar1;
};

}  // namespace

// Turns the run-time value into a template argument; a further form would need a branch here as
// well as in style_of().
void show_k_local_bridges(KLocalBridges form) {
    if (form == KLocalBridges::full) {
        show<KLocalBridgesForm<KLocalBridges::full>>();
    } else {
        show<KLocalBridgesForm<KLocalBridges::short_report>>();
    }
}

}  // namespace kovalt::ui
