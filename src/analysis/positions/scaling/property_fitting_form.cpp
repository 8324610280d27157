/*
 * Runs the form for property fitting: it loads coordinates and attributes, fits them with
 * fit_properties, and prints and saves the statistics and the extended coordinates. The same
 * extended matrix is saved, listed and plotted, so the three agree. All of the work happens inside
 * log.report, where a failed check throws before anything has been saved.
 */
#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/scaling/property_fitting.h"
#include "base/random.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/scatter_viewer.h"

namespace kovalt {
namespace {

class TProfitDlg final : public ui::Form {
public:
    TProfitDlg() : Form("PROFIT -- Property Fitting", 2910) {
        OKBtn.set_name("BitBtn1");
        CancelBtn.set_name("BitBtn2");
        HelpBtn.set_name("BitBtn3");
        add(ui::group("Input Files", inputfn.button("SpeedButton2").echoes("Input dataset: "),
                      attribfn.button("SpeedButton3").echoes("Attribute dataset:")));
        add(ui::group("Parameters", permutations.echoes("Number of permutations:")));
        add(ui::group("Output Files", outputfn.button("SpeedButton4").echoes("Output dataset:"),
                      StatsFn.button("SpeedButton5")));
        // Only this output takes its name from the input; the proposal for the statistics does not
        // change with it.
        outputfn.follow(inputfn, "-profit", ui::Stem::with_folder);
    }

private:
    void activate() override { inputfn.focus(); }

    void run() override {
        logfile log("PROFIT");
        ui::echo(log, inputfn, attribfn, permutations, outputfn);
        log.lf();
        log.report([&] {
            // Text that is not a number counts as 0, and with fewer than 2 permutations
            // fit_properties still fits but leaves the p-values missing.
            const int count = permutations.integer_or(0);
            const tsmat coordinates = load_dataset(inputfn.text());
            const tsmat attributes = load_dataset(attribfn.text());
            // Objects are matched by row position and not by label, so both datasets must list
            // them in the same order.
            if (attributes.nr() != coordinates.nr()) {
                throw Refusal(fmt::format("ERROR: {} and {} do not have the same number of rows.", inputfn.text(),
                                          attribfn.text()));
            }
            // The attribute directions are added with their first two components, so two axes are
            // needed to draw them.
            if (coordinates.nc() < 2) {
                throw Refusal(fmt::format("ERROR: {} must have at least 2 columns of coordinates.", inputfn.text()));
            }
            // A generator that has never been seeded would give every permutation the order it starts from.
            if (system_generator.unseeded()) system_generator.randomize();
            // The lambda limits the waiting notice to the fitting: it ends on return, before the
            // listing begins, and also when the fit throws.
            PropertyFit fit = [&] {
                const Waiting waiting("Calculating ....");
                return fit_properties(coordinates, attributes, count, system_generator);
            }();
            fit.statistics.title.clear();
            DisplayMatrix(log, fit.statistics, {.w = 10});
            save_dataset(StatsFn.text(), fit.statistics);
            // Built after the fit, since it needs the directions; the statistics table is not part
            // of it.
            const tsmat out = coordinates_with_directions(coordinates, fit);
            save_dataset(outputfn.text(), out);
            DisplayMatrix(log, out, {.w = 0});
            log.lf();
            log.println("PROFIT statistics saved as file {}", BaseFileName(StatsFn.text()));
            log.println("PROFIT coordinates saved as file {}", BaseFileName(outputfn.text()));
            setcoord(out, true, 1);
            ShowScalingPlot({.red_label = 3});
        });
    }

    ui::InputDataset inputfn{"inputfn", "Input Coordinates:"};
    ui::InputDataset attribfn{"attribfn", "Input Attributes:"};
    // With the default of 10000 the smallest p-value that can come out is 1 / 10001. Run time
    // grows in step with this number.
    ui::Edit permutations{"permutations", "Number of permutations for significance test:", "10000"};
    ui::OutputDataset outputfn{"outputfn", "Output Coordinates:", "-profit"};
    ui::OutputDataset StatsFn{"StatsFn", "Output Statistics:", "ProfitStats"};
};

}  // namespace

void ShowPropertyFitting() { ui::show<TProfitDlg>(); }

}  // namespace kovalt
