/*
 * Searches for a partition of a square matrix's nodes into k blocks by tabu search, judged by an
 * automorphic blockmodel fit. validate() fills options_ from the form, and run() loads the matrix,
 * swaps it for geodesic distances if asked, takes a first partition from start(), improves it with
 * one tabu series and then with random starts. The partition and its fit are handed from step to
 * step, so the report and both result datasets describe the best one found. The conversion to
 * distances has to come before the fit is built, because the fit, the start and the printed matrix
 * all use the same x.
 */
#include "analysis/positions/search/blockmodel_report.h"
#include "analysis/positions/search/commands.h"
#include "base/number_text.h"
#include "base/random.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/distances.h"
#include "numeric/blocks/automorphic_blockmodel.h"
#include "numeric/linear/power_iteration.h"
#include "numeric/partition_search/multi_start.h"
#include "numeric/partition_search/seed_partition.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Adds to the shared search settings whether x is replaced by its geodesic distances before the
// search.
struct AutomorphicOptions : BlockmodelOptions {
    bool geodesics = false;
};

/// The geodesic distances along the cells above 0, n where there is no path.
tsmat geodesic_distances(const tsmat& x) { return getdistances<float>(Graph(x)).d; }

class TTabuSearchDlg final : public ui::Dialog {
public:
    TTabuSearchDlg() : Dialog("Tabu Search", 4280) {
        OutputSets.notes_saved("Orbit-by-actor indicator matrix saved as dataset ", SavedAs::path_column);
        OutputFn.notes_saved("Partition saved as dataset ", SavedAs::path_column);
        InputFn.echoes("Input dataset: ");
        add(InputFn, NoBlocks, Diagonal, Convert, MaxIterations, Penalty, RandomStarts, RandomSeed, OutputFn,
            OutputSets);
        Convert.hint("If Yes, then geodesic distances are used as input.");
        MaxIterations.hint("Normal values are n/3 to 5n.");
        Penalty.hint("Anti-cycling parameter. Normal range is from 4 to 8.");
        RandomStarts.hint("# of times to run algorithm using different starting positions.");
        propose(InputFn, OutputFn);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    /// A text that does not convert warns and counts as its default.
    void validate() override {
        // A text that does not convert becomes 0 here. For the number of blocks that is caught
        // later: k = 0 lies below the lowest value 1 that run() passes to blocks_in_range, so the
        // dialog comes back.
        const auto number = [](const ui::Edit& edit) { return StrToSmallintChecked(edit.text()).value_or(0); };
        options_.k = number(NoBlocks);
        options_.diagonal = StrToBoolChecked(Diagonal.text()).value_or(false);
        options_.geodesics = StrToBoolChecked(Convert.text()).value_or(false);
        options_.iterations = number(MaxIterations);
        options_.penalty = number(Penalty);
        options_.starts = number(RandomStarts);
        options_.seed = number(RandomSeed);
    }

    void run() override {
        const AutomorphicOptions& o = options_;
        // Only the header is needed to test the shape, so a matrix that is not square is refused
        // before a report is opened or cells are read.
        if (!load_header(InputFn.text()).IsSquare()) {
            ErrorMessage(fmt::format("ERROR: File {} does not contain a square matrix.", InputFn.text()));
            return;
        }
        logfile log("Automorphic Blockmodels via Tabu Search", "");
        log.putstr("Diagonal valid?", o.diagonal);
        log.putstr("Use geodesics?", o.geodesics);
        log.putstr("Iterations/series:", o.iterations);
        log.putstr("Penalty iterations:", o.penalty);
        log.putstr("Random # seed:", o.seed);
        ui::echo(log, InputFn);
        log.lf();

        // Whole numbers, as the cells of small integers hold them.
        const auto whole = load_dataset<simatrix>(InputFn.text());
        // The cells are copied one by one into a float matrix, the type that the fit and the
        // distances work on. Indices run from 1, and the labels do not come with the cells, so
        // they are set separately below.
        tsmat x(whole.nr(), whole.nc());
        for (int i = 1; i <= x.nr(); ++i) {
            for (int j = 1; j <= x.nc(); ++j) x(i, j) = whole(i, j);
        }
        x.rdvn = whole.rdvn;
        x.cdvn = whole.cdvn;
        const int n = x.nc();
        if (!blocks_in_range(o.k, 1, n)) return ask_again();
        warn_first_matrix_only(log, whole.nm());

        // One waiting window throughout keeps the main window out of reach until the run ends.
        const Waiting waiting("Calculating ...", Gauge::hidden);
        // The labels are put on the distances before x is overwritten, since the report takes its
        // row labels from x and the saved datasets their column labels.
        if (o.geodesics) {
            tsmat distances = geodesic_distances(x);
            distances.rdvn = x.rdvn;
            distances.cdvn = x.cdvn;
            x = std::move(distances);
        }
        // The first partition and the later random starts draw on the same seed object, so one
        // seed number governs the whole run.
        const SeriesSeed seed(system_generator, o.seed);
        SetWaitingText("Starting Block Assignments:");
        AutomorphicBlockFit fit(x, o.k, o.diagonal);
        tivec best = start(x, seed.generator());
        log.lf();
        const MultiStartPlan plan{.last = o.starts,
                                  .draw = RandomStart::scattered,
                                  .tabu = {.k = o.k, .iterations = o.iterations, .tenure = o.penalty, .target = 1e-7f},
                                  .enough = 0,
                                  .progress = true};
        // The first series starts from the partition that start() chose. Its result and fit are
        // what the random starts then have to beat, so the two must be passed on together.
        float best_fit = TabuPartition(best, plan.tabu, fit).best_fit;

        SetWaitingText("Starting fit: ");
        best_fit = multi_start_search(best, best_fit, seed, plan, fit, tabu_fit_alone, no_report);

        log.println("Fit: {:.3f}", best_fit);
        log.lf();
        print_block_assignments(log, best, o.k, x.rdvn);
        save_block_sets(OutputSets.text(), best, o.k, x.cdvn, "Automorphically Equivalent Sets (Approximate Orbits)",
                        datatype::bytedt);
        save_block_partition(OutputFn.text(), best, x.cdvn, PartitionShape::row);
        // The title follows the same option that replaced x, so it tells the reader whether the
        // cells below are ties or distances.
        x.title = o.geodesics ? "Blocked Distance Matrix" : "Blocked Adjacency Matrix";
        // Rows and columns are the same nodes, so one partition orders both.
        DisplayMatrixBlocked(log, x, best, best, {.zero = ""});
        OutputFn.saved(log);
        OutputSets.saved(log);
        log.browse();
    }

    /// Far-apart seeds by how each node's first singular scores as sender and receiver of geodesic distances differ;
    /// random blocks when the scores are constant.
    tivec start(const tsmat& x, SystemGenerator& generator) const {
        // Random blocks are drawn first as the answer to fall back on; the seeds replace them only
        // when the scores vary and there are at least two blocks.
        const int k = options_.k;
        tivec blocks = random_blocks(x.nr(), k, generator);
        // When geodesics were asked for, x already holds distances; otherwise they are worked out
        // here for the scores alone, and the search itself still runs on the ties.
        const SingularTriplet scores = IterativeSvd(options_.geodesics ? x : geodesic_distances(x), 25);
        double sum = 0, squares = 0;
        for (const float u : scores.u) sum += u, squares += double{u} * u;
        const double mean = sum / x.nr();
        // This is the standard deviation as the root of the mean square less the squared mean.
        // Four scores of 0.5 give 1/4 - 0.25 = 0, so the random blocks are kept. Rounding can push
        // the difference just below 0, where the root would be NaN and the comparison false, so it
        // is held at 0 first.
        if (std::sqrt(std::max(0.0, squares / x.nr() - mean * mean)) < 1e-7 || k < 2) return blocks;
        tsmat d(x.nr(), x.nr());
        for (int i = 1; i <= x.nr(); ++i) {
            // Compares i as a sender with j as a receiver: u = 0.6 for i and v = 0.2 for j give
            // 0.4. The cell (j, i) uses the other two scores, so d need not be symmetric, nor its
            // diagonal 0.
            for (int j = 1; j <= x.nr(); ++j) d(i, j) = std::abs(scores.u[i] - scores.v[j]);
        }
        return InitialPartitionFromSeeds(d, k);
    }

    // Written by validate() and read by run() and start(), which therefore must not be reached
    // before it.
    AutomorphicOptions options_;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoBlocks{"NoBlocks", "Number of blocks:", "2"};
    ui::YesNoCombo Diagonal{"Diagonal", "Are diagonal values valid:", "NO"};
    ui::YesNoCombo Convert{"Convert", "For binary data: Convert to geodesic dists:", "NO"};
    ui::Edit MaxIterations{"MaxIterations", "Max # of iterations in series:", "7"};
    ui::Edit Penalty{"Penalty", "Length of time in penalty box:", "10"};
    ui::Edit RandomStarts{"RandomStarts", "Number of random starts:", "5"};
    ui::SeedEdit RandomSeed{"RandomSeed", "Random number seed:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output partition dataset:", "ABMPart"};
    ui::OutputDataset OutputSets{"OutputSets", "Output sets dataset:", "ABMSets"};
};

}  // namespace

void RunAutomorphicTabuBlockmodel() { ui::show<TTabuSearchDlg>(); }

}  // namespace kovalt
