/*
 * Splits a square network into a chosen number of factions and reports how well they hold its
 * ties. The fit function is built from the network and handed, with the settings, to the search,
 * which returns the initial and best partitions and the fit of each start. The best partition is
 * then saved in two forms and used to print the network and its densities in blocks. The fit
 * function and the search must be given the same number of factions.
 */
#include "analysis/cohesion/subgroups/commands.h"
#include "analysis/cohesion/subgroups/factions.h"
#include "base/number_text.h"
#include "base/random.h"
#include "base/strings.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "dataset/partition_datasets.h"
#include "numeric/blocks/block_density.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_tables.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

struct MeasureLines {
    std::string_view initial, final;
};

// In the order of FactionFit, whose value is the index in analyse.
constexpr MeasureLines measure_lines[] = {
    {"Initial proportion correct: ", "Final proportion correct: "},
    {"Initial correlation: ", "Final correlation (phi): "},
    {"Initial modularity: ", "Final modularity: "},
    {"Initial entailment: ", "Final entailment: "},
};

class TFactionsDlg final : public ui::Dialog {
public:
    TFactionsDlg() : Dialog(" Factions", 4110) {
        OutputSets.notes_saved("Faction-by-actor indicator matrix saved as dataset ");
        OutputFn.notes_saved("Partition saved as dataset ");
        add(tabs(tab("Parameters", InputFn.echoes("Input dataset: "), NoFactions, OutputSets, OutputFn),
                 tab("Additional", MaxIterations.hint("Normal values are n/3 to 5n."), RandomSeed,
                     Penalty.hint("Anti-cycling parameter. Normal range is from 4 to 8."),
                     RandomStarts.hint("# of times to run algorithm using different starting positions."), pMeasure)));
        // Text that is no small integer falls back to 0; for the number of factions, validate then
        // turns that down.
        for (ui::Edit* number :
             std::initializer_list<ui::Edit*>{&NoFactions, &MaxIterations, &RandomSeed, &Penalty, &RandomStarts}) {
            default_unless_integer(*number, 0, StrToSmallintChecked);
        }
        ask_again_after_error();
    }

private:
    void validate() override {
        if (NoFactions.integer() < 1) throw Error("The number of factions must be at least 1.");
    }

    void run() override {
        logfile log("Factions");
        log.putstr("Number of factions:", NoFactions.integer());
        ui::echo(log, pMeasure, InputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        smatrix x = load_square<smatrix>(InputFn.text());
        const int k = NoFactions.integer();
        const auto measure = pMeasure.as<FactionFit>();
        FactionFitFunction fit(x, k, measure);
        // Without ties there is no modularity to improve, so the run ends here with no dataset
        // saved; the other measures have a defined value and go on.
        if (measure == FactionFit::modularity && fit.ties() == 0) {
            log.put("No ties in network");
            return;
        }
        const Factions found = find_factions(x,
                                             {.k = k,
                                              .iterations = MaxIterations.integer(),
                                              .tenure = Penalty.integer(),
                                              .starts = RandomStarts.integer(),
                                              .measure = measure,
                                              .seed = RandomSeed.integer()},
                                             fit, system_generator);
        const MeasureLines& lines = measure_lines[static_cast<int>(measure)];
        log.println("{}{}\n", lines.initial, FloatToStrPad(fit.shown(found.initial_fit), 0, 3));
        // These are raw badness values, lower being better, while the lines before and after go
        // through shown, where higher is better. For Hamming, a badness of 3 among 4 nodes stands
        // beside a proportion of 0.75.
        for (const float f : found.start_fits) log.println("...Badness of fit: {}", FloatToStrPad(f, 0, 3));
        log.println("\n{}{}\n", lines.final, FloatToStrPad(fit.shown(found.best_fit), 0, 3));

        print_block_assignments(log, found.best, k, x.rdvn, "Group Assignments:");
        // Actors are the columns of the sets and the rows of the partition, hence the column
        // labels here and the row labels below.
        save_block_sets(OutputSets.text(), found.best, k, x.cdvn, "Factions", datatype::bytedt);
        save_block_partition(OutputFn.text(), found.best, x.rdvn);

        x.title = "Grouped Adjacency Matrix";
        // The same partition arranges rows and columns, so ties within factions fall in the
        // diagonal blocks.
        DisplayMatrixBlocked(log, x, found.best, found.best, {.w = 0, .zero = " "});
        DisplayOldMatrix(log, BlockDensityTable(x, found.best, found.best, k, k, false), {.w = 0, .d = 2});
        OutputFn.saved(log);
        OutputSets.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoFactions{"NoFactions", "Number of blocks:", "2"};
    ui::OutputDataset OutputSets{"OutputSets", "Output sets dataset:", "FactionsSets"};
    ui::OutputDataset OutputFn{"OutputFn", "Output partition dataset:", "FactionsPart"};
    ui::Edit MaxIterations{"MaxIterations", "Max # of iterations in series:", "20"};
    ui::SeedEdit RandomSeed{"RandomSeed", "Random number seed:"};
    ui::Edit Penalty{"Penalty", "Length of time in penalty box:", "15"};
    ui::Edit RandomStarts{"RandomStarts", "Number of random starts:", "3"};
    // The items must stay in the order of FactionFit, as the choice is read back as that type.
    ui::ComboBox pMeasure{"pMeasure",
                          "Measure of fit:", ui::items_for<FactionFit>("Hamming", "Phi", "Modularity", "Entailment")};
};

}  // namespace

void RunFactions() { ui::show<TFactionsDlg>(); }

}  // namespace kovalt
