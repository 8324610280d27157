#include <algorithm>
#include <string>

#include "analysis/positions/scaling/commands.h"
#include "base/number_text.h"
#include "base/random.h"
#include "dataset/dataset.h"
#include "numeric/scaling/metric_scaling.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/scatter_viewer.h"

namespace kovalt {
namespace {

enum class Start { classic, file, random };

constexpr std::string_view asterisks = "*******************************************************";

/// The proximities as dissimilarities from 0 to 1, a missing cell at 0.5 (0 on the diagonal).
void prepare_distances(tsmat& m, bool similarities) {
    float largest = 0, smallest = 0;
    bool any = false;
    for (const float cell : m.cells()) {
        if (is_missing(cell)) continue;
        largest = any ? std::max(largest, cell) : cell;
        smallest = any ? std::min(smallest, cell) : cell;
        any = true;
    }
    double range = double{largest} - smallest;
    if (range < 1e-4) range = 1;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            float& cell = m(i, j);
            if (is_missing(cell)) {
                cell = i == j ? 0 : 0.5f;
            } else {
                const double share = (cell - smallest) / range;
                cell = static_cast<float>(similarities ? 1 - share : share);
            }
        }
    }
}

class TMMDSDialog final : public ui::Dialog {
public:
    TMMDSDialog() : Dialog("Metric MDS", 3000) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, NoDims, Similarities, StartConfig, StartFilename, UseEuc, OutputFn);
        OutputFn.notes_saved("Coordinates saved as dataset ", SavedAs::path_column);
        propose(InputFn);
        StartConfig.on_change([this] { show_start_dataset(); });
    }

private:
    void activate() override { show_start_dataset(); }

    Start start() const { return StartConfig.read().value_or(Start::file); }
    void show_start_dataset() { StartFilename.set_visible(start() == Start::file); }

    void run() override {
        // Without a number of dimensions there is nothing to scale, and the last results stay as they are.
        const auto typed = StrToSmallintChecked(NoDims.text());
        if (!typed) return;
        const int p = std::clamp(*typed, 1, 9);
        const bool similarities = Similarities.text() == "Similarities";
        const auto adjust = StrToBoolChecked(UseEuc.text());
        if (!adjust) return;

        logfile log("METRIC MULTIDIMENSIONAL SCALING");
        switch (start()) {
            case Start::classic: log.putstr("Starting config:", "GOWER'S PRINCIPAL COORDINATES"); break;
            case Start::file: log.putstr("Starting config:", StartFilename.text()); break;
            case Start::random: log.putstr("Starting configuration:", "RANDOM"); break;
        }
        log.lf();
        log.putstr("Type of Data:", similarities ? "Similarities" : "Dissimilarities");
        ui::echo(log, InputFn);
        log.lf();

        tsmatds input = open_dataset(InputFn.text());
        if (input.nr() != input.nc()) {
            throw Error("ERROR: File " + InputFn.text() + " does not contain a square matrix.");
        }
        const int n = input.nr();
        log.println("{} items", n);
        SystemRandomize();
        DatasetWriter writer(OutputFn.text());
        for (const int k : input.matrices()) {
            tsmat distances = input.take_matrix();
            prepare_distances(distances, similarities);
            const Waiting waiting("Calculating ...");
            if (*adjust) AddAdditiveConstant(distances);
            tsmat coordinates = starting_configuration(distances, n, p);
            double stress = ConfigurationStress(distances, coordinates);
            log.println("Initial Stress = {:.9f}", stress);
            int passes = 0;
            if (stress > 1e-15) {
                const StressMinimum minimum = MinimizeStressPointwise(distances, coordinates);
                stress = minimum.stress;
                passes = minimum.passes;
            }
            log.println("Final Stress = {:.3f} after {} iterations.", stress, passes);
            coordinates.title =
                ("Metric MDS coordinates (stress = " + FloatToStrPad(stress, 0, 3) + ")").substr(0, 255);
            coordinates.rdvn = input.rdvn;
            writer.append(coordinates, input.mdvn.labelget(k));
            log.lf();
            if (input.nm() > 1) {
                log.println("{}\nMatrix {} in dataset {}\n{}", asterisks, input.mdvn.labelget(k), InputFn.text(),
                            asterisks);
            }
            print_unless_large(log, n, AtLimit::is_large, {}, [&] { DisplayMatrix(log, coordinates); });
            coordinates.mdvn = input.mdvn;
            setcoord(coordinates, k == 1, k);
        }
        writer.finish();
        ShowScalingPlot();
        OutputFn.saved(log);
        log.browse();
    }

    tsmat starting_configuration(const tsmat& distances, int n, int p) const {
        tsmat coordinates(n, p);
        switch (start()) {
            case Start::classic: {
                const ClassicalScaling classic = TorgersonScaling(distances);
                for (int i = 1; i <= n; ++i) {
                    for (int l = 1; l <= p; ++l) {
                        coordinates(i, l) = l <= classic.count && l <= classic.coordinates.nc()
                                                ? classic.coordinates(i, l)
                                                : static_cast<float>(SystemRandomReal());
                    }
                }
                break;
            }
            case Start::file: {
                const tsmat given = load_dataset(StartFilename.text());
                if (given.nr() != n || given.nc() < p) {
                    throw Error(
                        fmt::format("Error: Coordinate matrix has {}rows and{} columns.", given.nr(), given.nc()));
                }
                // Columns beyond the dimensions asked for are left out.
                for (int i = 1; i <= n; ++i) {
                    for (int l = 1; l <= p; ++l) coordinates(i, l) = given(i, l);
                }
                break;
            }
            case Start::random:
                for (float& cell : coordinates.cells()) cell = static_cast<float>(SystemRandomReal());
                break;
        }
        return coordinates;
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoDims{"NoDims", "No of dimensions:", "2"};
    ui::ComboBox Similarities{"Similarities", "Similarities or Dissimilarities:", {"Similarities", "Dissimilarities"}};
    ui::KeywordCombo<Start> StartConfig{
        "StartConfig",
        "Starting Configuration:",
        {"Classic", "File", "Random"},
        "Classic",
        {{"@c|cl", Start::classic}, {"@f|file", Start::file}, {"@r|ran", Start::random}}};
    ui::InputDataset StartFilename{"StartFilename", "Starting Config Filename:"};
    ui::YesNoCombo UseEuc{"UseEuc", "Adjust data to nearest euclidean:", "YES"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "MetricMdsCoord"};
};

}  // namespace

void RunMetricMDS() { ui::show<TMMDSDialog>(); }

}  // namespace kovalt
