/*
 * Replaces each matrix of a dataset by its shortest-path lengths or their reciprocals, and reports
 * how often each value occurs. The form has two groups of choices for pairs without a path, and
 * the transformation decides which of them is visible, logged and read. analyse passes the
 * matrices one at a time through geodesic_distance_table, logs the statistics, and appends the
 * labelled result to one output dataset.
 */
#include "analysis/cohesion/paths/commands.h"
#include "analysis/cohesion/paths/geodesic_distances.h"
#include "dataset/dataset.h"
#include "numeric/statistics/frequencies.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// As the frequency table names a missing value.
std::string automatic(double x) { return is_missing(x) ? "NA" : FloatToStr(x, 7); }

tsmat frequencies_of(const GeodesicDistanceTable& table) {
    tstrvec labels;
    // The values arrive in ascending order with missing last, so the frequency table is asked not
    // to sort them.
    for (const float value : table.values) labels.append(tostring(static_cast<double>(value)));
    return frequency_table(labels, table.counts, tsortby::sNone);
}

class TGeodesicDistances final : public ui::Form {
public:
    TGeodesicDistances() : Form("  Geodesic Distances ", 4006) {
        add(group("Files", InputFn.button("SpeedButton1"), OutputFn.button("SpeedButton3").echoes("Output dataset:")));
        add(row(TransformationOptions.echoes("Transformation:"), column(Undefined, rUndefined), TypeOfData));
        OutputFn.follow(InputFn, "-geo");
        TransformationOptions.on_change([this] { selectradiobox(); });
        TransformationOptions.on_activate([this] { selectradiobox(); });
    }

private:
    bool reciprocal() const { return TransformationOptions.index() == 1; }
    // The log takes its text from here, so it names the choice from the same group that options
    // reads.
    const ui::RadioGroup& shown_undefined() const { return reciprocal() ? rUndefined : Undefined; }

    // Leaves exactly one of the two groups visible. It runs on activation as well as on a change,
    // so the right group shows even if the user never touches the transformation.
    void selectradiobox() {
        Undefined.set_visible(!reciprocal());
        rUndefined.set_visible(reciprocal());
    }

    // Zero is left out for plain distances, where it would look closer than a direct tie; among
    // reciprocals it is the limit of an ever longer path. Inside this function missing is the
    // enumerator, which hides the constant of that name.
    GeodesicDistanceOptions options() const {
        using enum UndefinedDistance;
        return {.reciprocal = reciprocal(),
                .undefined = reciprocal() ? rUndefined.as<UndefinedDistance>()
                                          : Undefined.as_one_of({missing, node_count, largest_plus_one})};
    }

    void run() override {
        tlogfile log("GEODESIC DISTANCES");
        ui::echo(log, InputFn, OutputFn, TransformationOptions);
        log.putstr("Undefined distances:", shown_undefined().text());
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputFn.text());
        // Checked before the writer exists, so a network with unequal sides starts no output.
        require_square(network);
        const int m = network.nm();
        DatasetWriter writer(OutputFn.text());
        for (const int k : network.matrices()) {
            // Only several matrices need a heading to tell them apart; one without a label is
            // named by its number, as in Matrix: 2.
            if (m > 1) {
                const std::string label = network.mdvn.labelget(k);
                log.println("{0}\n{1}\n{0}", std::string(80, '-'),
                            label.empty() ? "Matrix: " + std::to_string(k) : label);
            }
            GeodesicDistanceTable table = geodesic_distance_table(Graph(static_cast<const tsmat&>(network)), options());
            log.lf();
            displayasmatrix(log, frequencies_of(table));
            log.lf();
            log.println("\nAverage: {}\nStd Dev: {}\n", automatic(table.mean), automatic(table.sd));
            // The labels go onto the table's own matrix through a reference, which avoids a second
            // n by n copy.
            tsmat& distances = table.distances;
            distances.rdvn = network.rdvn;
            distances.cdvn = network.cdvn;
            distances.mdvn = network.mdvn;
            distances.title = network.title;
            writer.append(distances);
            print_unless_large(log, distances, {Measured::rows, AtLimit::is_large}, {},
                               [&] { displayasmatrix(log, distances); });
        }
        writer.finish();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Dataset:"};
    ui::RadioGroup TransformationOptions{
        "TransformationOptions", "Output transformation options", {"No transformation", "Reciprocal distances"}};
    ui::RadioGroup Undefined{"Undefined",
                             "Represent undefined distances as ...",
                             {"Missing values", "N (number of nodes)", "Largest distance + 1"}};
    // The texts follow the order of the enumerators, so a new way to represent undefined distances
    // needs its text at the matching place.
    ui::RadioGroup rUndefined{
        "rUndefined", "Represent undefined distances as ...",
        ui::items_for<UndefinedDistance>("Missing value", "1/N", "1/(Largest_distance+1)", "Zero")};
    ui::RadioGroup TypeOfData{"TypeOfData", "Type of input data", {"Non-valued adjacency matrix"}};
};

}  // namespace

void ShowGeodesicDistances() { ui::show<TGeodesicDistances>(); }

}  // namespace kovalt
