/*
 * Runs the form for metric scaling: it reads the options, scales each matrix of a square dataset,
 * and writes, prints and plots the coordinates. For each matrix the cells become dissimilarities,
 * the additive constant is added if wanted, a start is built and metric_mds improves it, each step
 * working on what the one before left in the matrix. The start choice is read from the form
 * wherever it is needed, so start() serves the display, the log and the computation alike.
 */
#include <algorithm>
#include <string>

#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/scaling/metric_mds.h"
#include "base/number_text.h"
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
    // Sets the visibility for the choice the form already holds; the change handler deals with
    // later edits.
    void activate() override { show_start_dataset(); }

    // Text that matches no keyword counts as file, so the filename box is shown and run() tries to
    // load that dataset.
    Start start() const { return StartConfig.read().value_or(Start::file); }
    void show_start_dataset() { StartFilename.set_visible(start() == Start::file); }

    void run() override {
        // Without a number of dimensions there is nothing to scale, and the last results stay as they are.
        const auto typed = StrToSmallintChecked(NoDims.text());
        if (!typed) return;
        // A typed 12 becomes 9 and a 0 becomes 1. The upper bound does not depend on the number of
        // items, as classical_mds_start draws the dimensions that have no eigenvalue.
        const int p = std::clamp(*typed, 1, 9);
        // Only this exact text means similarities; anything else is taken as dissimilarities.
        const bool similarities = Similarities.text() == "Similarities";
        const auto adjust = StrToBoolChecked(UseEuc.text());
        // An answer that cannot be read as a boolean ends the run before the log is opened.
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
        // Checked before the writer is created, so an input that is not square stops the run
        // before any output is begun.
        if (input.nr() != input.nc()) {
            throw Error("ERROR: File " + InputFn.text() + " does not contain a square matrix.");
        }
        const int n = input.nr();
        log.println("{} items", n);
        // Seeded once for the run: the random draws for several matrices follow one another in one
        // sequence.
        system_generator.randomize();
        DatasetWriter writer(OutputFn.text());
        for (const int k : input.matrices()) {
            tsmat distances = input.take_matrix();
            // This has to come first: it fills the missing cells and reverses similarities in
            // place, so that the additive constant and the start work on complete dissimilarities.
            metric_mds_dissimilarities(distances, similarities);
            const Waiting waiting("Calculating ...");
            if (*adjust) AddAdditiveConstant(distances);
            // The classical start is built from the distances after the constant, the same ones
            // that metric_mds then fits.
            const MetricMds fit = metric_mds(distances, starting_configuration(distances, n, p));
            log.println("Initial Stress = {:.9f}", fit.initial_stress);
            log.println("Final Stress = {:.3f} after {} iterations.", fit.stress, fit.passes);
            tsmat coordinates = fit.coordinates;
            coordinates.title =
                ("Metric MDS coordinates (stress = " + FloatToStrPad(fit.stress, 0, 3) + ")").substr(0, 255);
            coordinates.rdvn = input.rdvn;
            writer.append(coordinates, input.mdvn.labelget(k));
            log.lf();
            if (input.nm() > 1) {
                log.println("{}\nMatrix {} in dataset {}\n{}", asterisks, input.mdvn.labelget(k), InputFn.text(),
                            asterisks);
            }
            print_unless_large(log, n, AtLimit::is_large, {}, [&] { DisplayMatrix(log, coordinates); });
            // Set after the append and the listing, so the full list of matrix labels goes to
            // setcoord alone; the dataset got the label of this one matrix through append.
            coordinates.mdvn = input.mdvn;
            setcoord(coordinates, k == 1, k);
        }
        writer.finish();
        ShowScalingPlot();
        OutputFn.saved(log);
        log.browse();
    }

    tsmat starting_configuration(const tsmat& distances, int n, int p) const {
        switch (start()) {
            case Start::classic: return classical_mds_start(distances, p, system_generator);
            case Start::random: return random_mds_start(n, p, system_generator);
            case Start::file: break;
        }
        // Read again for each matrix, so they all begin from the same configuration. The rows must
        // match the items exactly, but extra columns are accepted: for p = 2 a file with 3 columns
        // will do, and one with a single column is refused.
        const tsmat given = load_dataset(StartFilename.text());
        if (given.nr() != n || given.nc() < p) {
            throw Error(fmt::format("Error: Coordinate matrix has {}rows and{} columns.", given.nr(), given.nc()));
        }
        // Columns beyond the dimensions asked for are left out.
        tsmat coordinates(n, p);
        for (int i = 1; i <= n; ++i) {
            for (int l = 1; l <= p; ++l) coordinates(i, l) = given(i, l);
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
