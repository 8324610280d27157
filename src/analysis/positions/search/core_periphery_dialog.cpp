/*
 * Splits the nodes of a square matrix into a core and a periphery. validate() turns the form into
 * a CoreOptions, and run() builds one split object that CoreStart sets up and CoreLocalSearch then
 * improves in place, so its fitness is read once before and once after the search. The classes it
 * ends with order the printed matrix, give the density table and fill the two result datasets. A
 * save that fails is shown and leaves out its line in the report, but the tables are still
 * printed.
 */
#include "analysis/positions/search/blockmodel_report.h"
#include "analysis/positions/search/commands.h"
#include "base/keywords.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "dataset/vector_datasets.h"
#include "numeric/blocks/block_density.h"
#include "numeric/blocks/core_periphery.h"
#include "platform/progress.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The density starts as missing, which is also what a text that is not a number becomes, so both
// reach the split in the same way.
struct CoreOptions {
    bool positive = true;
    std::string type;
    std::string algorithm;
    double density = missing;
    int iterations = 0;
    int population = 100;
};

/// The measure that the algorithm's first letter names; none for another letter.
std::optional<CoreFitness> fitness_named(std::string_view algorithm) {
    // An empty text has no first letter to read, so a blank stands in and falls to the default.
    // Letters are compared as they stand: "CORR" gives the correlation, "corr" gives none.
    switch (algorithm.empty() ? ' ' : algorithm.front()) {
        case 'C': return CoreFitness::correlation;
        case 'D': return CoreFitness::density;
        case 'E': return CoreFitness::empty_periphery;
        case 'H': return CoreFitness::hamming;
        case 'S': return CoreFitness::sxy;
        default: return std::nullopt;
    }
}

class TSimpleCoreDlg final : public ui::Dialog {
public:
    TSimpleCoreDlg() : Dialog("Simple Core") {
        add(InputFn.echoes("Input dataset: "), TypeData, Algorithm, Density, MaxIterations, PopulationSize, OutputPar,
            OutputFn.echoes("Output clusters:"));
        OutputPar.notes_saved("Partition saved as dataset ", SavedAs::path_column);
        OutputFn.notes_saved("Faction-by-actor indicator matrix saved as dataset ", SavedAs::path_column);
        Density.hint("Enter MISSING to eliminate these blocks from model.");
        MaxIterations.hint("The larger the value, the better the clustering, but the longer it takes.");
        PopulationSize.hint("The larger the value, the better the clustering, but the longer it takes.");
        OutputPar.hint("Enter name of dataset to contain the coreness of each actor.");
        OutputFn.hint("Enter name of dataset to contain the coreness of each actor.");
        // This brings the form back when validate() throws on an unknown measure, so the user can
        // correct the text.
        ask_again_after_error();
    }

private:
    // The density box has no starting text of its own; it is filled from options_, so it shows the
    // value last accepted, written with three decimals.
    void activate() override {
        ShowDatasetName(InputFn, InputFn.text());
        Density.set_text(FloatToStrPad(options_.density, 0, 3));
    }

    /// Numbers that do not convert count as missing or 0, silently; the population size keeps its value after a
    /// warning. A positive analysis needs a measure that it knows.
    void validate() override {
        // The work is done on a copy that is stored only at the end, so a measure that is refused
        // leaves the earlier settings whole.
        CoreOptions o = options_;
        o.type = left_chars(TypeData.text(), 20);
        // A type that meets the keyword "p" is positive, and anything else counts as negative.
        o.positive = MatchKeywords(o.type, "p");
        o.algorithm = left_chars(Algorithm.text(), 10);
        o.density = Density.try_real().value_or(missing);
        o.iterations = parse_integer(MaxIterations.text()).value_or(0);
        o.population = StrToIntChecked(PopulationSize.text()).value_or(options_.population);
        // A negative analysis skips this test because run() then uses its own measure: "Negative"
        // with the algorithm "XYZ" is accepted, "Positive" with it is not.
        if (o.positive && !fitness_named(o.algorithm)) {
            throw Error(fmt::format("ERROR: {} is not a known fitness measure.", Algorithm.text()));
        }
        options_ = o;
    }

    void run() override {
        const CoreOptions& o = options_;
        logfile log("Simple Core/Periphery Model");
        ui::echo(log, InputFn);
        log.putstr("Type of data:", o.type);
        log.putstr("Fitness measure:", o.algorithm);
        log.putstr("Density of core-to-periphery ties:", FloatToStrPad(o.density, 0, 3));
        log.putstr("Number of iterations:", o.iterations);
        log.putstr("Population size:", o.population);
        ui::echo(log, OutputPar, OutputFn);
        log.lf();

        auto x = load_square<smatrix>(InputFn.text());
        // Missing cells become 0 before the split is built, so the search, the blocked matrix and
        // the densities all treat them as the absence of a tie.
        for (float& cell : x.cells()) {
            if (is_missing(cell)) cell = 0;
        }
        // Taking the value without a test relies on validate() having refused a positive analysis
        // whose measure is unknown. Loosening that check would make this undefined behaviour.
        const CoreFitness fitness = o.positive ? *fitness_named(o.algorithm) : CoreFitness::negative;
        CorePeripherySplit split(x, o.density, fitness);
        {
            // The inner block ends the waiting window with the search, before the results are
            // written.
            const Waiting waiting("Calculating ...", Gauge::hidden);
            CoreStart(split, x);
            // The starting fitness has to be read here, because the local search changes the same
            // split object.
            const double start = split.fitness();
            log.println("Starting fitness: {:.3f}", start);
            (void)CoreLocalSearch(split, o.iterations);
        }
        log.println("Final fitness: {:.3f}", split.fitness());
        log.lf();

        const tivec best = split.classes();
        print_block_assignments(log, best, 2, x.cdvn, "Core/Periphery Class Memberships:");
        // An empty name means that the class matrix is not wanted: the test comes first, so no
        // save is tried and no error box appears. The flag stays false as it does after a failed
        // save, and the report then has no line for it.
        const bool classes_saved = !OutputFn.empty() && saved_or_shown([&] {
            save_block_sets(OutputFn.text(), best, 2, x.cdvn, "Core/Periphery classes", datatype::bytedt);
        });
        // The partition has no such opt-out; its save is tried on every run that gets this far.
        const bool partition_saved = saved_or_shown([&] {
            WriteVectorDataset(OutputPar.text(), best,
                               {.dt = datatype::smallintdt,
                                .element_labels = x.cdvn,
                                .vector_label = "PARTITION",
                                .title = "Core/Periphery Partition"});
        });

        x.title = "Blocked Adjacency Matrix";
        DisplayMatrixBlocked(log, x, best, best, {.pw = 9999, .zero = ""});
        // Two blocks give a table of two rows and two columns. It is taken from the x with missing
        // cells set to 0, so its densities agree with the matrix printed above.
        tsmat densities = PartitionDensityTable(x, best, false, 2);
        densities.title = "Density matrix";
        display(log, densities, {.w = 0, .d = 3});
        // The lines are held back until now so that they close the report, and each appears only
        // if its own save succeeded.
        if (partition_saved) OutputPar.saved(log);
        if (classes_saved) OutputFn.saved(log);
        log.browse();
    }

    // Kept between uses of the form: activate() shows its density, and its population size stands
    // in for one that does not convert, 100 at first.
    CoreOptions options_;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::EditableComboBox TypeData{"TypeData", "Type of data:", {"Positive", "Negative"}, "Positive"};
    ui::EditableComboBox Algorithm{
        "Algorithm", "Algorithm:", {"HAMMING", "CORR", "DENSITY", "SXY", "EMPTYPER"}, "CORR"};
    ui::Edit Density{"Density", "Density of core-to-periphery blocks:"};
    ui::Edit MaxIterations{"MaxIterations", "Maximum # of iterations:", "50"};
    ui::Edit PopulationSize{"PopulationSize", "Population Size:", "100"};
    ui::OutputDataset OutputPar{"OutputPar", "Output partition:", "CorePartition"};
    ui::OutputDataset OutputFn{"OutputFn", "Output cluster indicator matrix:", "CoreClasses"};
};

}  // namespace

void RunSimpleCorePeriphery() { ui::show<TSimpleCoreDlg>(); }

}  // namespace kovalt
