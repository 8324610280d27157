/*
 * Runs Markov clustering on a square network from a form and reports the partition it yields. The
 * controls are read into a MarkovOptions, which run() echoes to the log and passes to analyse();
 * that loads the network, clusters it, recodes the cluster ids, prints and saves. Two datasets
 * result: the partition under the chosen output name, and the flow matrix under the same name with
 * a suffix.
 */
#include "analysis/cohesion/subgroups/commands.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "numeric/clustering/markov_clustering.h"
#include "platform/user.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TMarkovClustering final : public ui::Form {
public:
    TMarkovClustering() : Form(" Markov Clustering", 4117) {
        add(group("Files", InputFn.echoes("Input dataset:"), OutputFn.echoes("Output partition:")));
        add(group("Parameters", GammaParam.hint("Lower gamma to find fewer, bigger clusters. "), LoopGainParam,
                  MaxResidualParam, PruningThreshholdParam, MaxitParam,
                  LumpSingletons.echoes("Lump singletons together:"), UseSparse));
        // Hidden but still read: options() takes its state, which also picks the suffix of the
        // flow dataset.
        UseSparse.set_visible(false);
        OutputFn.follow(InputFn, "-mcl");
        OutputFn.notes_saved("Output partition vector saved as dataset ");
    }

private:
    // A real-valued field without a readable number becomes 0, not the default of its control: an
    // emptied gamma field reaches the clustering as 0 rather than 2.
    MarkovOptions options() const {
        return {.inflation = GammaParam.try_real().value_or(0),
                .loop_gain = LoopGainParam.try_real().value_or(0),
                .max_residual = MaxResidualParam.try_real().value_or(0),
                .pruning = PruningThreshholdParam.try_real().value_or(0),
                .max_iterations = MaxitParam.integer_or(0),
                .sparse = UseSparse.checked()};
    }

    void run() override {
        // Read once, so the log shows the same values that the clustering uses.
        const MarkovOptions chosen = options();
        logfile log("Markov Clustering");
        ui::echo(log, InputFn, OutputFn);
        log.putstr("Gamma inflation factor:", FloatToStr(chosen.inflation));
        log.putstr("Diagonal value:", FloatToStr(chosen.loop_gain));
        log.putstr("Maximum residual:", FloatToStr(chosen.max_residual));
        log.putstr("Pruning threshhold:", FloatToStr(chosen.pruning));
        log.putstr("Maximum iterations:", chosen.max_iterations);
        ui::echo(log, LumpSingletons);
        log.putstr("Use sparse matrix methods:", chosen.sparse);
        log.lf();
        log.report([&] { analyse(log, chosen); });
    }

    void analyse(Log& log, const MarkovOptions& chosen) const {
        const tsmat network = load_dataset(InputFn.text());
        require_square(network);
        MarkovResult result = markov_clustering(network, chosen);
        for (const auto& [node, cells] : result.unsettled) ErrorMessage("ERROR! " + std::to_string(cells));
        // The recoded ids, not the raw ones, go into the partition. The count printed later comes
        // from the same renumbering, so it follows the choice made about singletons.
        const Renumbering<int> clusters =
            LumpSingletons.checked() ? renumberandcombine(result.clusters) : simplerenumber(result.clusters);
        tsmat partition(network.nr(), 1);
        // Nodes are numbered from 1 in the matrix and in the codes alike. A float holds whole
        // numbers exactly up to 2^24, so the ids lose nothing below that.
        for (int node = 1; node <= network.nr(); ++node) partition(node, 1) = static_cast<float>(clusters.codes[node]);
        partition.title = "MCL Partition Vector (cluster ids)";
        partition.rdvn = network.rdvn;
        partition.cdvn.append("Subgroup");
        // Running out of iterations is reported but is no failure: the partition reached so far is
        // still printed and saved.
        if (result.converged) {
            log.println("Procedure converged after {} iterations.", result.iterations);
        } else {
            log.println("Procedure stopped after {} iterations without converging.", result.iterations);
        }
        log.println("{} subgroups found.\n", clusters.k());
        DisplayMatrix(log, partition, {.w = 9, .d = 0});
        save_dataset(OutputFn.text(), partition);
        // The flow matrix gets its node labels here, just before it is saved; this is why result
        // is not const.
        result.flow.rdvn = network.rdvn;
        result.flow.cdvn = network.cdvn;
        // The suffix keeps the flow from overwriting the partition: with the output name "net-mcl"
        // it goes to "net-mclx", or to "net-mclsx" with the sparse methods.
        save_dataset(OutputFn.text() + (chosen.sparse ? "sx" : "x"), result.flow);
        OutputFn.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input Dataset"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Clustering partition"};
    ui::Edit GammaParam{"GammaParam", "Gamma Inflation Factor:", "2"};
    ui::Edit LoopGainParam{"LoopGainParam", "Diagonal Value:", "1"};
    ui::Edit MaxResidualParam{"MaxResidualParam", "Maximum Residual:", "0.001"};
    ui::Edit PruningThreshholdParam{"PruningThreshholdParam", "Pruning Threshhold:", "0.001"};
    ui::Edit MaxitParam{"MaxitParam", "Maximum Iterations:", "25"};
    ui::CheckBox LumpSingletons{"LumpSingletons", "Lump singletons together", true};
    ui::CheckBox UseSparse{"UseSparse", "Use sparse matrix methods"};
};

}  // namespace

void ShowMarkovClustering() { ui::show<TMarkovClustering>(); }

}  // namespace kovalt
