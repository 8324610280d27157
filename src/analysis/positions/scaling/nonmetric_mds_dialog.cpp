/*
 * Runs the form for non-metric scaling: it reads the options, scales each matrix of the input and
 * writes, prints and plots the coordinates. For each matrix the pairs are ranked, a start is
 * chosen, and NonMetricScaling improves that start in place and leaves the stress and the
 * iterations in the options. Those two results feed the title and the log, so both are put
 * together only after the scaling.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/scaling/nonmetric_mds.h"
#include "base/number_text.h"
#include "dataset/dataset.h"
#include "numeric/scaling/start_configuration.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/scatter_viewer.h"

namespace kovalt {
namespace {

enum class Start { metric = 1, torsca, file, random };

// Unlike a start that may be cut down to size, this one must have exactly p columns: a file with 3
// columns is refused when p is 2.
tsmat LoadStartFile(const std::string& name, int n, int p) {
    tsmat given = load_dataset(name);
    if (given.nr() != n || given.nc() != p) {
        throw Error(fmt::format("Error: Coordinate matrix has {}rows and{} columns.", given.nr(), given.nc()));
    }
    return given;
}

class TMDSDialog final : public ui::Dialog {
public:
    TMDSDialog() : Dialog("Non-Metric MDS ", 3010) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, NoDims, Similarities, StartConfig, StartFilename, OutputFn);
        OutputFn.notes_saved("Coordinates saved as dataset ", SavedAs::path_column);
        propose(InputFn, OutputFn);
        // Naming a file selects the file start, and emptying the name selects the metric one,
        // whatever was chosen before. A start chosen after the name stays as chosen.
        StartFilename.on_change([this] { StartConfig.set_text(StartFilename.text().empty() ? "Metric" : "File"); });
    }

private:
    void run() override {
        // Without a number of dimensions there is nothing to scale, and the last results stay as they are.
        const auto typed = StrToSmallintChecked(NoDims.text());
        if (!typed) return;
        const std::string kind_text = Similarities.text();
        // The first letter decides, in either case. Empty text and any other letter mean
        // dissimilarities.
        const ProximityKind kind = !kind_text.empty() && (kind_text[0] == 'S' || kind_text[0] == 's')
                                       ? ProximityKind::similarities
                                       : ProximityKind::dissimilarities;
        // Read once, so the log and each matrix use the same choice; text that matches no keyword
        // counts as a file start.
        const Start start = StartConfig.read().value_or(Start::file);

        logfile log("Non-Metric MDS");
        switch (start) {
            case Start::metric: log.putstr("Starting config:", "GOWER'S METRIC SCALING"); break;
            case Start::torsca: log.putstr("Starting config:", "TORSCA"); break;
            case Start::file: log.putstr("Starting config:", StartFilename.text()); break;
            case Start::random: log.putstr("Starting config:", "RANDOM"); break;
        }
        log.putstr("Type of Data:", kind == ProximityKind::similarities ? "Similarities" : "Dissimilarities");
        log.lf();
        ui::echo(log, InputFn);
        log.lf();

        tsmatds input = open_dataset(InputFn.text());
        // The smaller side gives the number of points, by the same rule as in BuildProximityList,
        // so the indices in the list stay within n.
        const int n = std::min(input.nr(), input.nc());
        // A configuration of n points has at most n - 1 dimensions.
        const int p = std::clamp(*typed, 1, std::max(n - 1, 1));
        DatasetWriter writer(OutputFn.text());
        const Waiting waiting("Calculating ...");
        for (const int k : input.matrices()) {
            tsmat proximities = input.take_matrix();
            // Ranking comes before the start because it writes the pair means into the lower
            // triangle of the proximities, which are then handed to the metric start; the Torsca
            // start needs the sorted list.
            ProximityList list = RankedProximities(proximities, kind);
            tsmat coordinates = start_configuration(start, proximities, list, kind, n, p);
            // Made anew for each matrix, so the stress and iteration count of one matrix do not
            // carry over to the next.
            tmdsoptions options;
            NonMetricScaling(list, coordinates, kind, options);
            coordinates.title =
                ("Non-metric MDS coordinates (stress = " + FloatToStrPad(options.fstress, 0, 3) + ")").substr(0, 255);
            coordinates.rdvn = input.rdvn;
            // A start loaded from a file may bring column labels of its own; they no longer
            // describe the axes once the points have moved.
            coordinates.cdvn = {};
            writer.append(coordinates, input.mdvn.labelget(k));
            DisplayMatrix(log, coordinates, {.pw = 1000, .w = 8, .d = 3});
            log.println("Stress = {} in {} iterations.", FloatToStrPad(options.fstress, 0, 3), options.iter);
            coordinates.mdvn = input.mdvn;
            setcoord(coordinates, k == 1, k);
        }
        writer.finish();
        // The waiting object lives until run() ends, so the notice is closed here, before the plot
        // and the log are shown.
        CloseWaiting();
        OutputFn.saved(log);
        ShowScalingPlot();
        log.browse();
    }

    // The proximities serve the metric start alone and the list the Torsca start alone. GowerStart
    // takes its matrix by value, so its rescaling leaves the caller's proximities as they are.
    tsmat start_configuration(Start start, const tsmat& proximities, const ProximityList& list, ProximityKind kind,
                              int n, int p) const {
        switch (start) {
            case Start::metric: return GowerStart(proximities, kind, p, system_generator);
            case Start::torsca: return TorscaStart(list, n, p);
            case Start::file: return LoadStartFile(StartFilename.text(), n, p);
            // Leaves the switch for the return below it, which also gives the function a result on
            // every path.
            case Start::random: break;
        }
        return RandomStartConfiguration(n, p, system_generator);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoDims{"NoDims", "No of dimensions:", "2"};
    ui::ComboBox Similarities{"Similarities", "Similarities or Dissimilarities:", {"Similarities", "Dissimilarities"}};
    ui::KeywordCombo<Start> StartConfig{
        "StartConfig",
        "Starting Configuration:",
        {"Metric", "Torsca", "File", "Random"},
        "Torsca",
        {{"@m|met", Start::metric}, {"@t|tor", Start::torsca}, {"@f|file", Start::file}, {"@r|ran", Start::random}}};
    ui::InputDataset StartFilename{"StartFilename", "Starting Config Filename:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "NonMetricMdsCoords"};
};

}  // namespace

void RunNonMetricMDS() { ui::show<TMDSDialog>(); }

}  // namespace kovalt
