/*
 * Measures the clumpiness of a network by the mean and standard deviation of the densities of
 * random node sets. validate() holds the grid size and the number of samples to usable ranges,
 * run() logs them, and analyse() fills one column of results for each matrix in the dataset.
 */
#include "analysis/cohesion/triads/commands.h"
#include "analysis/cohesion/triads/denvar.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TDenVar final : public ui::Form {
public:
    TDenVar() : Form(" Denvar Measure of Network Clumpiness", 4350) {
        add(group("Input Files", InputFn.echoes("Input dataset:"), OutputFn.echoes("Output dataset:")),
            group("Options", GridSize, NumSamples), ProgressBar1);
        OutputFn.follow(InputFn, "-denvar");
        OutputFn.notes_saved("Results saved as dataset ");
        require(InputFn);
        require_integer(GridSize);
        require_integer(NumSamples);
    }

private:
    void validate() override {
        // Without readable dimensions a default DatasetShape supplies the count, so no empty
        // optional is dereferenced.
        const int n = DatasetDimensions(InputFn.text()).value_or(DatasetShape{}).nr;
        // The density divides by grid x (grid - 1), which needs at least 2, and a sample takes its
        // nodes from the first entries of an order of n, which caps the grid at n.
        if (GridSize.integer() < 2 || GridSize.integer() > n) {
            throw Error("Grid size must lie between 2 and the number of nodes, " + std::to_string(n) + ".");
        }
        // The mean divides by this number.
        if (NumSamples.integer() < 1) throw Error("Number of samples must be at least 1.");
    }

    void run() override {
        logfile log("DenVar Clumpiness Measure");
        ui::echo(log, InputFn, OutputFn);
        log.putstr("Grid size:", GridSize.integer());
        log.putstr("Number of samples:", NumSamples.integer());
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputFn.text());
        require_square(network);
        tsmat results(2, network.nm());
        results.rdvn.append("Mean Density");
        results.rdvn.append("SD of Density");
        results.cdvn = network.mdvn;
        // Created once and shuffled onward through the matrices, so the draws for the second
        // matrix start from the order the first one left.
        tivec order = one2n(network.nr());
        for (const int k : network.matrices()) {
            // The generator is not seeded here, so the figures depend on the state it is in and
            // can differ between runs.
            const DensitySpread spread =
                sampled_densities(network, order, GridSize.integer(), NumSamples.integer(), system_generator);
            results(1, k) = static_cast<float>(spread.mean);
            results(2, k) = static_cast<float>(spread.sd);
        }
        DisplayMatrix(log, results, {.pw = -1});
        OutputFn.save(log, results);
    }

    ui::InputDataset InputFn{"InputFn", "Network Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output results:"};
    ui::Edit GridSize{"GridSize", "Grid size:", "5"};
    ui::Edit NumSamples{"NumSamples", "Number of Samples:", "1000"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowDenVar() { ui::show<TDenVar>(); }

}  // namespace kovalt
