/*
 * Lets the user choose between the whole-network and the ego-network model, then computes, saves
 * and prints the structural-hole measures. run() writes the settings to the log and hands over to
 * one of two methods, each of which loads the network, computes under a waiting window and saves
 * three datasets: the measures, the dyadic redundancy and the dyadic constraint. The dyadic tables
 * are printed only when they are small enough.
 */
#include "analysis/ego/holes/commands.h"
#include "analysis/ego/holes/structural_holes.h"
#include "dataset/input_checks.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/guarded.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

// Shared by print_dyadic and the test at the end of runwholenetwork, so that both judge a table's
// size alike.
constexpr DisplayTest dyadic_printed{Measured::rows, AtLimit::is_large};

void print_dyadic(Log& log, const tsmat& dyadic, std::string_view what) {
    print_unless_large(log, dyadic, dyadic_printed,
                       fmt::format("Display of dyadic {} matrix automatically suppressed due to large size.", what),
                       [&] { DisplayMatrix(log, dyadic, {.w = 0, .d = 2}); });
}

/// The form has the gauge, so the waiting window only offers STOP.
template <class Compute>
StructuralHoles stoppably(Compute compute) {
    // The window must outlive the computation; it is destroyed after compute() has produced its
    // result.
    const Waiting waiting("Calculating ....", Gauge::hidden);
    return compute();
}

class TStructuralHolesDlg final : public ui::Form {
public:
    TStructuralHolesDlg() : Form("Structural Holes", 4126) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.button("SpeedButton1"), pMethod, pUndefined, OutputRFn.button("SpeedButton3"),
            OutputCFn.button("SpeedButton4"), OutputFn.button("SpeedButton2"));
        add(EgoNetDefinition.columns(3), DiagonalValid.echoes("Diagonal valid?"), ProgressBar1);
        // The suffixes keep the three outputs apart when their names are derived from the same
        // input.
        OutputRFn.follow(InputFn, "-DR");
        OutputCFn.follow(InputFn, "-DC");
        OutputFn.follow(InputFn, "-SH");
        OutputFn.notes_saved("Structural hole measures saved as dataset ", SavedAs::path_column);
        OutputRFn.notes_saved("Dyadic redundancy measures saved as dataset ", SavedAs::path_column);
        OutputCFn.notes_saved("Dyadic constraint measures saved as dataset ", SavedAs::path_column);
        // The choice of tie direction is read by the ego-network method alone, so it is shown only
        // for that method.
        pMethod.on_change([this] { EgoNetDefinition.set_visible(uses_ego_networks()); });
    }

private:
    // Index 1 is the second item of pMethod; reordering the items would swap the two models.
    bool uses_ego_networks() const { return pMethod.index() == 1; }

    void run() override {
        logfile log("Structural Holes");
        ui::echo(log, InputFn);
        if (uses_ego_networks()) {
            echo(log, "Ego Network -- connections 2 links beyond ego are ignored", "Output dataset");
            // A failure in here is reported to the user and run() goes on, so the log still opens
            // with whatever was written before it.
            ui::guarded([&] { runegonetworksingle(log); });
        } else {
            echo(log, "Whole Network", "Output datset");
            runwholenetwork(log);
        }
        log.browse();
    }

    void echo(Log& log, std::string_view method, std::string_view output_label) const {
        log.putstr("Method:", method);
        ui::echo(log, DiagonalValid);
        log.outfile(output_label, OutputFn.text());
        log.lf();
    }

    void runwholenetwork(Log& log) const {
        const tsmat network = load_dataset(InputFn.text());
        // The measures need the same nodes in rows and columns, so the shape is checked before any
        // computing or saving.
        if (!network.IsSquare()) throw Error("Matrix must be square.");
        const StructuralHoles holes = stoppably([&] { return whole_network_holes(network); });
        for (const auto* step : {"P and M matrices constructed", "Redundancy calculated", "Constraint calculated"}) {
            ui::add_to_main_memo(step);
        }

        save_dataset(OutputRFn.text(), holes.redundancy);
        print_dyadic(log, holes.redundancy, "redundancy");
        save_dataset(OutputCFn.text(), holes.constraint);
        print_dyadic(log, holes.constraint, "constraint");
        save_dataset(OutputFn.text(), holes.measures);
        DisplayMatrix(log, holes.measures, {.w = 8, .d = 3});

        OutputFn.saved(log);
        // One test serves both dyadic tables because they have the same shape. When they were too
        // large to print, the log names only the measures dataset, though all three have been
        // saved.
        if (!small_enough_to_print(holes.redundancy, dyadic_printed)) return;
        OutputRFn.saved(log);
        OutputCFn.saved(log);
    }

    void runegonetworksingle(Log& log) const {
        const tsmat network = load_square(InputFn.text());
        // The order must match the items of EgoNetDefinition: index 0 is outgoing, 1 incoming and
        // 2 both. at() throws for an index outside these three.
        constexpr std::array directions{TieDirection::out, TieDirection::in, TieDirection::either};
        // Text that is not a number, such as the initial NA, yields a missing value. Entering 0
        // would put 0 in the efficiency, constraint and log columns of a node without alters.
        const EgoNetworkOptions options{directions.at(EgoNetDefinition.index()), pUndefined.real_or(missing)};
        const StructuralHoles holes = stoppably([&] { return ego_network_holes(network, options); });

        // The measures are saved first and outside the inner guards: if this fails, the rest of
        // the method is abandoned, whereas a failed dyadic save is not allowed to stop it.
        save_dataset(OutputFn.text(), holes.measures);
        DisplayMatrix(log, holes.measures, {.w = 10, .d = 3});
        // The user hears if one of these fails, and still gets the rest.
        ui::guarded([&] { save_dataset(OutputRFn.text(), holes.redundancy); });
        print_dyadic(log, holes.redundancy, "restraint");
        ui::guarded([&] { save_dataset(OutputCFn.text(), holes.constraint); });
        print_dyadic(log, holes.constraint, "constraint");
        OutputFn.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::ComboBox pMethod{"pMethod",
                         "Method:",
                         {"Whole network model -- includes alter ties outside of egonet",
                          "Ego network model -- ties beyond egonet have no effect"},
                         1};
    ui::Edit pUndefined{"pUndefined", "Undefined values:", "NA"};
    ui::OutputDataset OutputRFn{"OutputRFn", "Output dyadic redundancy:", "-DR"};
    ui::OutputDataset OutputCFn{"OutputCFn", "Output dyadic constraint:", "-DC"};
    ui::OutputDataset OutputFn{"OutputFn", "Node-level measures:", "-SH"};
    ui::RadioGroup EgoNetDefinition{
        "EgoNetDefinition", "How to define ego net:", {"Outgoing ties only", "Incoming ties only", "Both"}, 2};
    /// It is reported, but changes nothing: no measure reads a self-tie, and an ego is never its own alter.
    ui::CheckBox DiagonalValid{"DiagonalValid", "Diagonal valid"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowStructuralHoles() { ui::show<TStructuralHolesDlg>(); }

}  // namespace kovalt
