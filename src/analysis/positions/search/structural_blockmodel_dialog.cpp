/*
 * Splits the nodes of a square matrix into k blocks of structurally equivalent nodes, for binary
 * and for valued data. The base class fixes the course of a run: read the options, load and check
 * the matrix, make a seeded first partition, let the derived class search, then report and save.
 * The derived classes supply just the search, which improves the partition in place. The binary
 * one compares starts by their number of errors, where lower is better; the valued one compares
 * them by R-square, where higher is better.
 */
#include "analysis/positions/search/blockmodel_report.h"
#include "analysis/positions/search/commands.h"
#include "base/number_text.h"
#include "base/random.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "numeric/blocks/block_density.h"
#include "numeric/blocks/structural_blockmodel.h"
#include "numeric/partition_search/multi_start.h"
#include "numeric/partition_search/polish.h"
#include "numeric/partition_search/seed_partition.h"
#include "platform/progress.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// What the binary and the valued forms share: their pages, their settings and their road to a first partition.
class StructuralBlockmodelDialog : public ui::Dialog {
protected:
    // small_blocks selects how the number of blocks is read in options, and set_cells is the cell
    // type in which the indicator matrix is saved.
    StructuralBlockmodelDialog(std::string_view caption, bool small_blocks, datatype set_cells)
        : Dialog(caption), small_blocks_(small_blocks), set_cells_(set_cells) {
        OutputSets.notes_saved("Set-by-actor indicator matrix saved as dataset ", SavedAs::path_column);
        OutputFn.notes_saved("Partition saved as dataset ", SavedAs::path_column);
        add(tabs(Pages, tab("Options", InputFn, NoBlocks, OutputFn, OutputSets),
                 tab("Additional", Diagonal, MaxIterations, Penalty, RandomStarts, RandomSeed)));
        MaxIterations.hint("Normal values are n/3 to 5n.");
        Penalty.hint("Anti-cycling parameter. Normal range is from 4 to 8.");
        RandomStarts.hint("# of times to run algorithm using different starting positions.");
    }

    /// Each text that does not convert shows why and counts as 0.
    BlockmodelOptions options() const {
        const auto number = [](const ui::Edit& edit) { return StrToSmallintChecked(edit.text()).value_or(0); };
        BlockmodelOptions o;
        // The flag picks a small or a full integer conversion. Either way a text such as "abc"
        // gives 0, which is below the lower limit of 2 used in network.
        o.k = small_blocks_ ? number(NoBlocks) : StrToIntChecked(NoBlocks.text()).value_or(0);
        o.diagonal = StrToBoolChecked(Diagonal.text()).value_or(false);
        o.iterations = number(MaxIterations);
        o.penalty = number(Penalty);
        o.starts = number(RandomStarts);
        o.seed = number(RandomSeed);
        return o;
    }

    /// The options in the report, then the first matrix, or nothing after a message: not square, or a number of
    /// blocks out of range (which asks again).
    std::optional<smatrix> network(Log& log, const BlockmodelOptions& o) {
        print_search_options(log, o, InputFn.text());
        auto x = load_dataset<smatrix>(InputFn.text());
        // Checked before the number of blocks, because the row count stands for the number of
        // nodes only when the matrix is square.
        if (!x.IsSquare()) {
            ErrorMessage(fmt::format("ERROR: File {} does not contain a square matrix.", InputFn.text()));
            return std::nullopt;
        }
        // The lower limit is 2, so a single block holding all nodes is not accepted.
        if (!blocks_in_range(o.k, 2, x.nr())) {
            ask_again();
            return std::nullopt;
        }
        warn_first_matrix_only(log, x.nm());
        return x;
    }

    /// Far-apart seeds by the nodes' profiles, after the random blocks that they replace have been drawn.
    static tivec seeded_start(const tsmat& x, const BlockmodelOptions& o, const SeriesSeed& seed) {
        (void)random_blocks(x.nr(), o.k, seed.generator());
        // Nodes are compared by their distances, with the diagonal option passed on to that
        // computation. No generator goes into this call, so the random seed is not an input of the
        // seeded partition.
        return InitialPartitionFromSeeds(structural_distances(x, o.diagonal), o.k);
    }

    /// The starts after the seeded one, numbered from 2.
    static MultiStartPlan plan(const BlockmodelOptions& o, Better better, std::optional<float> enough) {
        // The seeded partition counts as start 1. With 5 starts, the plan runs from 2 to 5 and
        // adds four random ones; with 1 start it adds none.
        return {.first = 2,
                .last = o.starts,
                .draw = RandomStart::uniform,
                .tabu = {.k = o.k,
                         .iterations = o.iterations,
                         .tenure = static_cast<std::uint8_t>(o.penalty),
                         .target = 1e-7f},
                .better = better,
                .enough = enough};
    }

    /// A line of the report between blank lines.
    static void heading(Log& log, std::string_view text) {
        log.lf();
        log.println("{}", text);
        log.lf();
    }

private:
    /// From the seeded start in `best`, the search and its report, leaving the best partition found in `best`.
    virtual void search(Log& log, const tsmat& x, const BlockmodelOptions& o, const SeriesSeed& seed, tivec& best) = 0;

    // Final, so that a derived class can vary the search but not the order of loading, seeding and
    // reporting.
    void run() final {
        const BlockmodelOptions o = options();
        logfile log("Structural Blockmodels");
        auto loaded = network(log, o);
        // network has already told the user why there is no matrix, so nothing more is said here.
        if (!loaded) return;
        smatrix& x = *loaded;
        const SeriesSeed seed(system_generator, o.seed);
        // Declared before the block because it is filled while the waiting message is shown and is
        // needed by results afterwards.
        tivec best;
        {
            const Waiting waiting("Calculating ...", Gauge::hidden);
            // Must come before search, which expects a complete partition in best and improves it.
            best = seeded_start(x, o, seed);
            search(log, x, o, seed, best);
        }
        results(log, x, best, o);
    }

    // Takes x as non-const because it replaces the title before printing; the cells are printed as
    // loaded.
    void results(Log& log, smatrix& x, const tivec& best, const BlockmodelOptions& o) const {
        print_block_assignments(log, best, o.k, x.rdvn);
        save_block_sets(OutputSets.text(), best, o.k, x.cdvn, "Structurally Equivalent Sets (Approximate)", set_cells_);
        save_block_partition(OutputFn.text(), best, x.rdvn);
        x.title = "Blocked Adjacency Matrix";
        DisplayMatrixBlocked(log, x, best, best, {.w = 0});
        // Gives a k by k table, since the same partition is used for rows and columns. The
        // diagonal option decides whether self-ties count in the densities.
        display(log, BlockDensityTable(x, best, best, o.k, o.k, o.diagonal), {.w = 0, .d = 2});
        OutputFn.saved(log);
        OutputSets.saved(log);
        log.browse();
    }

    ui::Tabs Pages{"Pages"};
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoBlocks{"NoBlocks", "Number of blocks:", "2"};
    ui::OutputDataset OutputFn{"OutputFn", "Output partition dataset:", "SbmPart"};
    ui::OutputDataset OutputSets{"OutputSets", "Output sets dataset:", "SbmSets"};
    ui::YesNoCombo Diagonal{"Diagonal", "Are diagonal values valid:", "NO"};
    ui::Edit MaxIterations{"MaxIterations", "Max # of iterations in series:", "50"};
    ui::Edit Penalty{"Penalty", "Length of time in penalty box:", "25"};
    ui::Edit RandomStarts{"RandomStarts", "Number of random starts:", "5"};
    ui::SeedEdit RandomSeed{"RandomSeed", "Random number seed:"};

private:
    void activate() override {
        // Returns to the Options page at each activation, whichever page was open before.
        Pages.set_index(0);
        ShowDatasetName(InputFn, InputFn.text());
    }

    bool small_blocks_;
    datatype set_cells_;
};

// The search for binary data, in which the number of errors decides between partitions and
// R-square is just reported.
class TSBMbDlg final : public StructuralBlockmodelDialog {
public:
    TSBMbDlg() : StructuralBlockmodelDialog("Structural Equivalence Blockmodel", false, datatype::smallintdt) {}

private:
    void search(Log& log, const tsmat& x, const BlockmodelOptions& o, const SeriesSeed& seed, tivec& best) override {
        StructuralErrorFit fit(x, o.k);
        int stop = 0;
        // The order of the two lines matters. Calling fit evaluates the partition, and r_square
        // then reads the density image that this evaluation leaves in fit.
        const auto report_fit = [&](const tivec& partition) {
            log.println("Number of errors: {:.0f}", fit(partition, stop));
            log.println("R-square = {:.3f}", r_square(x, fit, partition, o));
        };

        // Improves the seeded partition before it is reported, so the figures under "Initial
        // partition" already include the swaps.
        float best_errors = PairSwapImprovement(best, o.iterations, fit);
        heading(log, "Initial partition");
        report_fit(best);

        // Under Better::lower, 1e-7 acts as a limit for stopping early: a count of 0 meets it and
        // a count of 1 does not, so an error-free partition makes further starts needless.
        best_errors = multi_start_search(
            best, best_errors, seed, plan(o, Better::lower, 1e-7f), fit,
            [&](tivec& trial, float) { return PairSwapImprovement(trial, o.iterations, fit); },
            [&](int s, float errors) { log.println("Iteration {} Number of errors: {:.0f}", s, errors); });

        heading(log, "Results");
        // Needed for more than the printout: the search last used fit on its trials, so best has
        // to be evaluated again before fit.errors() is read below.
        report_fit(best);
        // Builds a separate matrix from the fit's error table so that a title can be set on it.
        tsmat errors(fit.errors());
        errors.title = "Errors per block";
        display(log, errors, {.w = 0, .d = 0});
        log.lf();
    }

    /// The correlation of the cells with the density image of the blocks, squared; 0 when it is undefined.
    static float r_square(const tsmat& x, StructuralErrorFit& fit, const tivec& partition, const BlockmodelOptions& o) {
        // Squaring drops the sign, so a correlation of -0.5 gives 0.25. The value 0 for undefined
        // keeps the result a plain number that can be printed.
        const float r = BlockImageCorrelation(x, fit.density_image(), partition, partition,
                                              {.include_diagonal = o.diagonal, .undefined = 0});
        return r * r;
    }
};

// The search for valued data. Two measures work together: BlockMeanFit guides the swaps and the
// tabu moves, while R-square decides which start wins.
class TSbmvDlg final : public StructuralBlockmodelDialog {
public:
    TSbmvDlg()
        : StructuralBlockmodelDialog("Structural Equivalence Blockmodel (valued data)", true, datatype::bytedt) {}

private:
    void search(Log& log, const tsmat& x, const BlockmodelOptions& o, const SeriesSeed& seed, tivec& best) override {
        BlockMeanFit fit(x, o.k, o.diagonal);
        // Computed from the partition itself, so it needs no earlier call of fit, unlike the
        // binary form's version.
        const auto r_square = [&](const tivec& partition) {
            const float r = BlockMeanCorrelation(x, partition, o.k, o.diagonal);
            return r * r;
        };

        (void)PairSwapImprovement(best, o.iterations, fit);
        // The fit value returned by the swaps is dropped, because the score to beat must be in the
        // same measure that the trials return.
        float best_r_square = r_square(best);
        heading(log, "Initial partition");
        log.println("R-square = {:.3f}", best_r_square);

        // Every start runs: a correlation of 0 is no reason to give up on further starts.
        best_r_square = multi_start_search(
            best, best_r_square, seed, plan(o, Better::higher, std::nullopt), fit,
            [&](tivec& trial, float) {
                (void)PairSwapImprovement(trial, o.iterations, fit);
                // This is the score compared with the best so far. A trial of 0.55 replaces a best
                // of 0.40, as the plan says that higher is better.
                return r_square(trial);
            },
            [&](int s, float trial_r_square) { log.println("Iteration {} R-square = {:.3f}", s, trial_r_square); });

        heading(log, "Results");
        // Printed without computing it again, as the value returned by the search belongs to the
        // partition it left in best.
        log.println("R-square = {:.3f}", best_r_square);
        log.lf();
    }
};

}  // namespace

void RunBinaryStructuralBlockmodel() { ui::show<TSBMbDlg>(); }
void RunValuedStructuralBlockmodel() { ui::show<TSbmvDlg>(); }

}  // namespace kovalt
