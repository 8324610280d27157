/*
 * Splits the nodes of a square matrix into k blocks by tabu search, in a general form and in a
 * form for food-chain levels. The shared base class turns the form's texts into options_ in
 * validate, and a derived run then calls open to load and binarize the matrix. After that, run
 * builds a fit on the binarized values, makes a first partition, hands it to multi_start_search
 * for improvement and passes the best one to results. The order matters: options_ must be filled
 * before open, and the matrix must be binarized before a fit is built on it.
 */
#include "analysis/positions/search/blockmodel_report.h"
#include "analysis/positions/search/commands.h"
#include "base/number_text.h"
#include "base/random.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/rege.h"
#include "numeric/blocks/regular_blockmodel.h"
#include "numeric/partition_search/multi_start.h"
#include "numeric/partition_search/polish.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Starting texts for the fields on which the two dialogs differ. They stay texts because they go
// into edit fields and are converted in validate like anything the user types.
struct RegularDefaults {
    std::string_view caption;
    std::string_view iterations;
    std::string_view penalty;
    std::string_view starts;
};

/// The dialog, loading and outputs of the blockmodels of binary data whose blocks are regular or null.
class BinaryBlockmodelDialog : public ui::Dialog {
protected:
    // The passed defaults overwrite the texts given at the fields' declarations, so the trophic
    // form opens with 3 iterations although MaxIterations is declared with 30.
    explicit BinaryBlockmodelDialog(const RegularDefaults& defaults) : Dialog(defaults.caption) {
        OutputSets.notes_saved("Role-by-actor indicator matrix saved as dataset ", SavedAs::path_column);
        OutputFn.notes_saved("Partition saved as dataset ", SavedAs::path_column);
        MaxIterations.set_text(defaults.iterations);
        Penalty.set_text(defaults.penalty);
        RandomStarts.set_text(defaults.starts);
        add(InputFn, NoBlocks, Diagonal, MaxIterations, Penalty, RandomStarts, RandomSeed, CutOff, OutputFn,
            OutputSets);
        Diagonal.hint("If Yes, diagonal cells included in fir computations.");
        MaxIterations.hint("Normal values are n/3 to 5n.");
        Penalty.hint("Anti-cycling parameter. Normal range is from 4 to 8.");
        RandomStarts.hint("# of times to run algorithm using different starting positions.");
        ask_again_after_error();
    }

    void activate() override { ShowDatasetName(InputFn, InputFn.text()); }

    /// A text that does not convert warns and counts as its default.
    void validate() override {
        const auto number = [](const ui::Edit& edit) { return StrToSmallintChecked(edit.text()).value_or(0); };
        // A block count that cannot be read becomes 0, which lies below the lower limit of 1 that
        // open passes to blocks_in_range.
        options_.k = number(NoBlocks);
        options_.iterations = number(MaxIterations);
        options_.penalty = number(Penalty);
        options_.starts = number(RandomStarts);
        options_.diagonal = StrToBoolChecked(Diagonal.text()).value_or(false);
        // Kept for the next showing; no computation uses it.
        const float cut_off = StrToSingleChecked(CutOff.text()).value_or(static_cast<float>(missing));
        CutOff.set_text(FloatToStrPad(cut_off, 0, 3));
        options_.seed = number(RandomSeed);
    }

    /// The options, the first matrix binarized, or nothing after asking again.
    std::optional<smatrix> open(Log& log) {
        const BlockmodelOptions& o = options_;
        // Settings go to the log before the load, so the report already names them if loading or
        // the range check ends the run.
        log.putstr("Number of blocks:", o.k);
        print_search_options(log, o, InputFn.text());

        auto x = load_square<smatrix>(InputFn.text());
        // The matrix is square here, so its column count is the number of nodes and serves as the
        // upper limit for k: a 5-node network has the limits 1 and 5.
        if (!blocks_in_range(o.k, 1, x.nc())) {
            ask_again();
            return std::nullopt;
        }
        warn_first_matrix_only(log, x.nm());
        // Comes before the return so that the fit, the search and the blocked matrix printed at
        // the end all see the same recoded values.
        binarize(log, x);
        return x;
    }

    /// The block list, both datasets, the blocked matrix and the closing lines.
    void results(Log& log, smatrix& x, const tivec& best, PartitionShape shape) const {
        // Labels come from both sides of the matrix: the printed block list uses the row labels,
        // the indicator matrix the column labels.
        print_block_assignments(log, best, options_.k, x.rdvn);
        save_block_sets(OutputSets.text(), best, options_.k, x.cdvn, "Regularly Equivalent Sets (Approximate)",
                        datatype::bytedt);
        // A column partition has a row for each node and takes the row labels; a row partition has
        // a column for each node and takes the column labels.
        save_block_partition(OutputFn.text(), best, shape == PartitionShape::column ? x.rdvn : x.cdvn, shape);
        x.title = "Blocked Adjacency Matrix";
        // The one partition is passed for rows and for columns, because both sides of the square
        // matrix are the same nodes.
        DisplayMatrixBlocked(log, x, best, best, {.zero = ""});
        OutputFn.saved(log);
        OutputSets.saved(log);
        log.browse();
    }

    /// Values above 1 become 1, the diagonal's only where it counts; the user hears of it twice.
    void binarize(Log& log, smatrix& x) const {
        bool changed = false;
        for (int i = 1; i <= x.nr(); ++i) {
            for (int j = 1; j <= x.nc(); ++j) {
                // With the diagonal off, a 3 in cell (1,2) becomes 1 while a 3 in cell (2,2) stays
                // 3. The comma joins both assignments under the one condition, so changed is set
                // just when a cell was recoded.
                if ((i != j || options_.diagonal) && x(i, j) > 1) x(i, j) = 1, changed = true;
            }
        }
        if (!changed) return;
        show_warning(fmt::format("Warning: File {} should contain only binary values.", InputFn.text()));
        log.println("WARNING: Data binarized by recoding all values greater than zero to 1.");
        log.lf();
    }

    // Written by validate and read by open, results, binarize and the derived run methods.
    BlockmodelOptions options_;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoBlocks{"NoBlocks", "Number of blocks:", "2"};
    ui::YesNoCombo Diagonal{"Diagonal", "Are diagonal values valid:", "NO"};
    ui::Edit MaxIterations{"MaxIterations", "Max # of iterations in series:", "30"};
    ui::Edit Penalty{"Penalty", "Length of time in penalty box:", "25"};
    ui::Edit RandomStarts{"RandomStarts", "Number of random starts:", "30"};
    ui::SeedEdit RandomSeed{"RandomSeed", "Random number seed:"};
    ui::Edit CutOff{"CutOff", "Cut off value for zero blocks:", "0.010"};
    ui::OutputDataset OutputFn{"OutputFn", "Output partition dataset:", "RBMPart"};
    ui::OutputDataset OutputSets{"OutputSets", "Output sets dataset:", "RBMSets"};
};

// Searches for the partition with the fewest errors against regular blocks, starting from REGE
// similarities where these can be computed.
class TTabuSearch2Dlg final : public BinaryBlockmodelDialog {
public:
    TTabuSearch2Dlg() : BinaryBlockmodelDialog({"Tabu Search", "30", "25", "30"}) {}

private:
    void run() override {
        logfile log("Regular Blockmodels via Tabu Search");
        auto loaded = open(log);
        if (!loaded) return;
        // Refers to the matrix inside loaded rather than copying it, so loaded has to live as long
        // as x is used.
        smatrix& x = *loaded;
        const BlockmodelOptions& o = options_;

        RegularErrorFit fit(x, o.k, o.diagonal);
        // The fit's call operator needs this second argument; its value is not read in this
        // method.
        int stop = 0;
        // The same seed object supplies the generator for the first partition and is then handed
        // to multi_start_search for the later starts.
        const SeriesSeed seed(system_generator, o.seed);
        const Waiting waiting("Calculating ....", Gauge::hidden);
        tivec best = start(log, x, fit, seed.generator());
        // start returns just the partition, so its error count is computed anew here.
        float errors = fit(best, stop);
        log.println("Initial Partition");
        log.println("Number of errors: {:.0f}", errors);
        // Improves best in place and returns the new count, which multi_start_search then has to
        // beat.
        errors = FirstImprovementDescent(best, o.k, fit);
        log.println("Initial Partition");
        log.println("Number of errors: {:.0f}", errors);
        log.lf();
        log.println("Iterations:");

        // The value 0 for enough ends the series once a partition has no errors, since an error
        // count cannot fall below that.
        const MultiStartPlan plan{.last = o.starts,
                                  .draw = RandomStart::uniform,
                                  .tabu = {.k = o.k, .iterations = o.iterations, .tenure = o.penalty, .target = 1e-7f},
                                  .enough = 0};
        // The first callback polishes a trial in place and returns its new error count, ignoring
        // the fit it is given; the second writes a line to the log.
        errors = multi_start_search(
            best, errors, seed, plan, fit,
            [&](tivec& current, float) { return FirstImprovementDescent(current, o.k, fit); },
            [&](int, float f) { log.println("  No. of errors: {:.0f}", f); });
        // Closed by hand because the waiting object lives until the method ends, while results
        // opens the log for browsing before that.
        CloseWaiting();

        log.lf();
        log.println("RESULTS:");
        log.println("  No. of errors: {:.3f}", errors);
        log.lf();
        results(log, x, best, PartitionShape::column);
    }

    /// Random blocks, then a search for blocks of regularly equivalent nodes by their REGE similarities in all the
    /// input's relations. Relations that REGE refuses leave the random blocks.
    tivec start(Log& log, const tsmat& x, RegularErrorFit& fit, SystemGenerator& generator) const {
        const BlockmodelOptions& o = options_;
        int stop = 0;
        // Also the fallback: this partition is returned unchanged if an Error is caught below.
        tivec best = random_blocks(x.nr(), o.k, generator);
        log.println("1. Number of errors: {:.3f}", fit(best, stop));
        tsmat similarities;
        try {
            // Reads the dataset again as a three-dimensional matrix to get all its relations.
            // These are the stored values, not the binarized ones in x.
            similarities = RegeSimilarities(load_dataset<tsmat3>(InputFn.text()), {.iterations = 3});
        } catch (const Error&) {
            return best;
        }
        // This fit rates a partition by the similarities, not by errors. The search result is
        // therefore dropped, and the error count logged below comes from the other fit.
        RegeStartFit rege_fit(similarities, o.k);
        (void)TabuPartition(best, {.k = o.k, .iterations = 15, .tenure = 7, .target = 1e-7f}, rege_fit);
        log.println("2. Number of errors: {:.3f}", fit(best, stop));
        return best;
    }
};

/// Levels of a food chain: each level feeds the next one alone.
class Tasktrophicrbm final : public BinaryBlockmodelDialog {
public:
    Tasktrophicrbm() : BinaryBlockmodelDialog({"Simple Trophic Level Blockmodel", "3", "10", "15"}) {
        hand_back(InputFn);
    }

private:
    // Works like the tabu form but starts from a scattered random partition, without REGE and
    // without a descent after each start.
    void run() override {
        logfile log("Trophic Level Regular Blockmodel");
        auto loaded = open(log);
        if (!loaded) return;
        smatrix& x = *loaded;
        const BlockmodelOptions& o = options_;
        const int n = x.nr();

        TrophicBlockFit fit(x, o.k, o.diagonal);
        const SeriesSeed seed(system_generator, o.seed);
        const MultiStartPlan plan{.last = o.starts,
                                  .draw = RandomStart::scattered,
                                  .tabu = {.k = o.k, .iterations = o.iterations, .tenure = o.penalty, .target = 1e-7f},
                                  .enough = 0};
        // Uses the plan's own kind of draw, so the first partition is made in the same way as
        // those of the later starts.
        tivec best = random_start(plan.draw, n, o.k, seed.generator());
        // Declared outside the block so that it outlives the waiting message, which closes at the
        // block's end before the report is written.
        float best_fit;
        {
            const Waiting waiting("Calculating ....", Gauge::hidden);
            // A copy of the plan's settings cut to one iteration: it gives best a first fit for
            // multi_start_search to compare with, while the later starts keep the full number, 3
            // by default.
            TabuOptions first = plan.tabu;
            first.iterations = 1;
            best_fit = TabuPartition(best, first, fit).best_fit;
            best_fit = multi_start_search(best, best_fit, seed, plan, fit, tabu_fit_alone, no_report);
        }
        log.println("Fit: {:.3f}", best_fit);
        log.lf();
        // With the row shape, the saved partition takes its labels from the matrix columns.
        results(log, x, best, PartitionShape::row);
    }
};

}  // namespace

void RunRegularTabuBlockmodel() { ui::show<TTabuSearch2Dlg>(); }
void RunTrophicRegularBlockmodel() { ui::show<Tasktrophicrbm>(); }

}  // namespace kovalt
