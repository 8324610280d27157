/*
 * Asks for a coordinate dataset and an angle unit, then saves and logs the matrix of distances
 * between the places. The path is straight: load, check the columns, compute, save, print. Saving
 * comes before printing, so a matrix too large to display still reaches the output dataset.
 */
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "transform/spherical/commands.h"
#include "transform/spherical/spherical_distances.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class Tcircledistancedlg final : public ui::Form {
public:
    Tcircledistancedlg() : Form("Spherical Distances from GIS/GPS Coordinates", 3085) {
        add(group("Parameters", Inputfn.echoes("Input coordinates:"), Outputfn.echoes("Output distances:"),
                  group("Data type:", RadiansBtn, DegreesBtn)));
    }

private:
    void run() override {
        // Degrees is whatever is not Radians, so DegreesBtn itself is not read.
        const bool radians = RadiansBtn.checked();
        logfile log("Spherical distances from GIS/GPS Coordinates");
        ui::echo(log, Inputfn, Outputfn);
        log.putstr("Coordinates are in ", radians ? "Radians" : "Degrees");

        const tsmat coordinates = load_dataset(Inputfn.text());
        // The calculation reads columns 1 and 2 without a check of its own; further columns are
        // accepted and ignored.
        if (coordinates.nc() < 2)
            throw Error("ERROR: The coordinates need two columns, latitude and longitude, but " + Inputfn.text() +
                        " has " + std::to_string(coordinates.nc()) + ".");
        const tsmat distances = spherical_distances(coordinates, radians ? AngleUnit::radians : AngleUnit::degrees);
        save_dataset(Outputfn.text(), distances);
        // Size is judged by the number of rows, and the lambda holds the printing back until that
        // is decided.
        print_unless_large(log, distances, {Measured::rows, AtLimit::is_large},
                           "\nDisplay suppressed due to large size of matrix.",
                           [&] { DisplayMatrixDefault(log, distances, ""); });
        log.browse();
    }

    ui::InputDataset Inputfn{"Inputfn", "Input dataset:"};
    ui::OutputDataset Outputfn{"Outputfn", "Output dataset:", "Circle_Distances"};
    ui::RadioButton RadiansBtn{"RadiansBtn", "Radians", true};
    ui::RadioButton DegreesBtn{"DegreesBtn", "Decimal degrees"};
};

}  // namespace

void ShowSphericalDistances() { ui::show<Tcircledistancedlg>(); }

}  // namespace kovalt
