#include <fmt/format.h>

#include "analysis/ego/bridges/commands.h"
#include "dataset/dataset.h"
#include "graph/bridging_extents.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class tklocalbridges1 final : public ui::Form {
public:
    tklocalbridges1() : Form(" K-Local Bridges") {
        constexpr std::string_view hint =
            "Outputs matrix  X where xij = length of shortest path between two nodes, if the tie is broken";
        add(group("Datasets:", InputFn.button("Inputfnbtn"), OutputFn.button("evalbtn").hint(hint),
                  StatsFn.button("SpeedButton1").hint(hint)));
        add(row(nonadjacentpairs, disconnectedpairs));
        OutputFn.follow(InputFn, "-kloc");
        StatsFn.follow(InputFn, "-klocStats");
    }

private:
    void run() override {
        logfile log("K-LOCAL BRIDGES");
        log.dataset(InputFn.text());
        log.putfn("Output dataset:", OutputFn.text());
        log.putstr("Val. for non-adjacent pairs:", nonadjacentpairs.text());
        log.putstr("Val. for disconnected pairs:", disconnectedpairs.text());
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputFn.text());
        require_square(network);
        const BridgingOptions options{.fill = nonadjacentpairs.as<NonAdjacentFill>(),
                                      .disconnected = disconnectedpairs.as<DisconnectedArc>(),
                                      .examine_loops = true};
        ui::show_progress_dialog();
        tsmat extents;
        for ([[maybe_unused]] const int k : network.matrices()) {
            const Graph graph(static_cast<const tsmat&>(network));
            extents = bridging_extents(graph, options, [&](int node) {
                          report_progress(fmt::format("{}: {} alters", node, graph.getnumalters(node)));
                          checkpoint(node - 1, graph.n());
                      }).extents;
        }
        extents.rdvn = network.rdvn;
        extents.cdvn = network.cdvn;
        extents.mdvn = network.mdvn;
        extents.title = "K-Local Bridge Distances";
        DisplayMatrix(log, extents, {.w = 8});
        save_dataset(OutputFn.text(), extents);
        log.println("Bridging extents saved as dataset {}", OutputFn.text());
        log.lf();
        if (options.fill == NonAdjacentFill::geodesic_distance) return;
        for (float& cell : extents.cells()) cell = cell == 0 ? missing_as<float> : cell;
        tsmat statistics = RowStatistics(extents, Diagonal::excluded);
        statistics.rdvn = extents.rdvn;
        DisplayMatrix(log, statistics, {.w = 8});
        save_dataset(StatsFn.text(), statistics);
        log.println("Node-level stats saved as dataset {}", StatsFn.text());
        log.lf();
    }

    ui::InputDataset InputFn{"InputFn", "Input Network Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Output Dataset:"};
    ui::OutputDataset StatsFn{"StatsFn", "(Output) Output Dataset:"};
    ui::RadioGroup nonadjacentpairs{"nonadjacentpairs", "What to output for non-adjacent pairs",
                                    ui::items_for<NonAdjacentFill>("Zeros", "Geodesic Distance", "Missing values")};
    ui::RadioGroup disconnectedpairs{
        "disconnectedpairs", "What to output for disconnected pairs",
        ui::items_for<DisconnectedArc>("Missing value", "Max observed distance +1", "Max possible distance (N)"), 2};
};

/// The fields of measures that are not settled yet: OK reads, computes and writes nothing.
class TBoundarySpanning final : public ui::Form {
public:
    TBoundarySpanning() : Form(" Boundary-Spanning Metrics") {
        add(InputFn, Eigenvalues, LabeledEdit1, ComboBox1, rEigenvectors, cEigenVectors);
    }

private:
    ui::InputDataset InputFn{"InputFn", "Positive tie dataset:"};
    ui::InputDataset Eigenvalues{"Eigenvalues", "Negative tie dataset:"};
    ui::InputDataset LabeledEdit1{"LabeledEdit1", "Categorical attribute dataset:"};
    ui::ComboBox ComboBox1{"ComboBox1", "Which column:"};
    ui::OutputDataset rEigenvectors{"rEigenvectors", "(Output) First order measures:"};
    ui::OutputDataset cEigenVectors{"cEigenVectors", "(Output) Second order measures:"};
};

}  // namespace

void ShowKLocalBridgesVariant() { ui::show<tklocalbridges1>(); }
void ShowBoundarySpanning() { ui::show<TBoundarySpanning>(); }

}  // namespace kovalt
