#include "analysis/cohesion/paths/commands.h"
#include "dataset/dataset.h"
#include "graph/bridging_extents.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class Tklocalbridges final : public ui::Form {
public:
    Tklocalbridges() : Form(" K-Local Bridges", 4355) {
        constexpr std::string_view hint =
            "Outputs matrix  X where xij = length of shortest path between two nodes, if the tie is broken";
        add(group("Datasets:", InputFn.button("Inputfnbtn"), OutputFn.button("evalbtn").hint(hint),
                  StatsFn.button("SpeedButton1").hint(hint)));
        add(row(nonadjacentpairs, disconnectedpairs), ProgressBar1);
        OutputFn.follow(InputFn, "-kloc");
        StatsFn.follow(InputFn, "-klocStats");
        ProgressBar1.on_activate([] { ui::ProgressBar::show_fraction(0); });
    }

private:
    BridgingOptions options() const {
        return {.fill = nonadjacentpairs.as<NonAdjacentFill>(),
                .disconnected = disconnectedpairs.as<DisconnectedArc>()};
    }

    void run() override {
        logfile log("K-LOCAL BRIDGES");
        log.dataset(InputFn.text());
        log.putfn("Output dataset:", OutputFn.text());
        log.putstr("Val. for non-adjacent pairs:", nonadjacentpairs.text());
        log.putstr("Val. for disconnected pairs:", disconnectedpairs.text());
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputFn.text());
        require_square(network);
        const BridgingOptions chosen = options();
        DatasetWriter writer(OutputFn.text());
        tsmat extents;
        for ([[maybe_unused]] const int k : network.matrices()) {
            const Graph graph(static_cast<const tsmat&>(network));
            BridgingExtents found = bridging_extents(graph, chosen, [&](int node) {
                if (node % 10 == 0) ui::ProgressBar::show_fraction(static_cast<double>(node) / graph.n());
            });
            log.println("Number of ties: {}", found.arcs);
            extents = std::move(found.extents);
            extents.rdvn = network.rdvn;
            extents.cdvn = network.cdvn;
            extents.mdvn = network.mdvn;
            extents.title = "K-Local Bridge Distances";
            if (extents.nr() <= tmat::display_limit) {
                DisplayMatrix(log, extents, {.d = 0});
            } else {
                log.println("Run Display on {} to see results.\n", BaseFileName(OutputFn.text()));
            }
            writer.append(extents);
        }
        writer.finish();

        const bool node_level = network.nm() == 1 && chosen.fill != NonAdjacentFill::geodesic_distance;
        if (node_level) {
            for (float& cell : extents.cells()) cell = std::abs(cell) < 1e-4 ? missing : cell;
            tsmat statistics = RowStatistics(extents, Diagonal::excluded);
            statistics.rdvn = extents.rdvn;
            DisplayMatrix(log, statistics, {.w = 9, .d = 1});
            save_dataset(StatsFn.text(), statistics);
            log.lf();
        }
        log.println("Bridging extents saved as dataset {}", OutputFn.text());
        if (node_level) log.println("Node-level stats saved as dataset {}", StatsFn.text());
        log.lf();
    }

    ui::InputDataset InputFn{"InputFn", "Input Network Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Dyadic Dataset:"};
    ui::OutputDataset StatsFn{"StatsFn", "(Output) Node Dataset:"};
    ui::RadioGroup nonadjacentpairs{"nonadjacentpairs", "What to output for non-adjacent pairs",
                                    ui::items_for<NonAdjacentFill>("Zeros", "Geodesic Distance", "Missing values")};
    ui::RadioGroup disconnectedpairs{
        "disconnectedpairs", "What to output for disconnected pairs",
        ui::items_for<DisconnectedArc>("Missing value", "Max observed distance +1", "Max possible distance (N)"), 2};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowKLocalBridges() { ui::show<Tklocalbridges>(); }

}  // namespace kovalt
