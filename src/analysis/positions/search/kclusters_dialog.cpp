/*
 * Clusters the nodes of each matrix in a square dataset into k groups by tabu search on a chosen
 * fit criterion. run() walks through the matrices and calls cluster() for each, which prepares the
 * cells, picks a starting partition, runs one tabu series and then the random starts, and writes
 * that matrix's part of the report. The partitions come back as columns of one table, nodes by
 * matrices, which is saved after the last. A single seed object serves all matrices, and cluster()
 * may change the cells of the matrix it is given.
 */
#include "analysis/positions/search/blockmodel_report.h"
#include "analysis/positions/search/commands.h"
#include "base/keywords.h"
#include "base/number_text.h"
#include "base/random.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "numeric/blocks/block_density.h"
#include "numeric/clustering/kcluster_fit.h"
#include "numeric/partition_search/multi_start.h"
#include "numeric/partition_search/seed_partition.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Indexed by the criterion's value less 1, so the order must be that of the enumerators and the
// first of them must be 1.
constexpr std::string_view criterion_names[] = {"correlation", "pseudocorrelation", "density"};
/// A text beginning with c, p or f, or d, in either case.
const std::vector<Keyword<KClusterCriterion>> criterion_keywords = {{"c", KClusterCriterion::correlation},
                                                                    {"p|f", KClusterCriterion::pseudocorrelation},
                                                                    {"d", KClusterCriterion::density}};

// One accepted set of form values. validate() builds it afresh and stores it whole, so run() does
// not see a half-read form.
struct KClusterOptions {
    int k = 0;
    KClusterCriterion criterion = KClusterCriterion::correlation;
    bool diagonal = false;
    Proximity kind = Proximity::similarity;
    int iterations = 0;
    int penalty = 0;
    int starts = 0;
    int seed = 0;
};

class TTabuSearch3Dlg final : public ui::Dialog {
public:
    TTabuSearch3Dlg() : Dialog("Combinatorial Optimization Clustering") {
        InputFn.echoes("Input dataset: ");
        add(InputFn, NoClusters, Correlation, Diagonal, Raw, MaxIterations, Penalty, RandomStarts, RandomSeed, Output);
        MaxIterations.hint("Normal values are n/3 to 5n.");
        Penalty.hint("Anti-cycling parameter. Normal range is from 4 to 8.");
        RandomStarts.hint("# of times to run algorithm using different starting positions.");
        propose(InputFn, Output);
        ask_again_after_error();
    }

private:
    // Puts back the criterion that was last recognised, spelled out in full even if the user had
    // typed only its first letter.
    void activate() override { Correlation.set_text(criterion_names[static_cast<int>(criterion_) - 1]); }

    /// A number that does not convert ends the command after its warning; a criterion that names none asks again.
    void validate() override {
        // Sets the value to 0 and reports false when the text does not convert, so the caller can
        // tell a typed 0 from a failure.
        const auto number = [&](const ui::Edit& edit, int& value) {
            const auto converted = StrToSmallintChecked(edit.text());
            value = converted.value_or(0);
            return converted.has_value();
        };
        KClusterOptions o;
        if (!number(NoClusters, o.k)) return cancel();
        const auto criterion = Correlation.read();
        if (!criterion) throw Error(fmt::format("ERROR: {} is not a known fit criterion.", Correlation.text()));
        // The criterion is remembered at once, apart from the other settings, so it is kept even
        // if a later box cancels the command.
        o.criterion = criterion_ = *criterion;
        const auto diagonal = StrToBoolChecked(Diagonal.text());
        o.diagonal = diagonal.value_or(false);
        if (!diagonal) return cancel();
        // The position in the list decides, not the text: index 1 is the second entry, distances,
        // and any other index counts as similarities. Reordering the list would swap the meaning.
        o.kind = Raw.index() == 1 ? Proximity::dissimilarity : Proximity::similarity;
        // The chain stops at the first text that does not convert, so the user gets one warning
        // rather than one for each bad box.
        if (!number(MaxIterations, o.iterations) || !number(Penalty, o.penalty) || !number(RandomStarts, o.starts) ||
            !number(RandomSeed, o.seed)) {
            return cancel();
        }
        options_ = o;
    }

    void run() override {
        const KClusterOptions& o = options_;
        tsmatds data = open_square(InputFn.text());
        const int n = data.nc();
        // A single node has no pair to compare, and fill_diagonal_with_largest would then leave
        // its starting value of -1e37 on the diagonal.
        if (n < 2) throw Error("ERROR: Clustering needs at least two nodes.");
        // Both size checks come before the log is opened, so a refused number of clusters leaves
        // no report behind.
        if (!blocks_in_range(o.k, 1, n)) return ask_again();

        logfile log("K-Clusters via Tabu Search");
        log.putstr("Diagonal valid?", o.diagonal);
        log.putstr("Number of clusters:", o.k);
        log.putstr("Type of data:", o.kind == Proximity::similarity ? "Similarities/Strengths/Cohesion"
                                                                    : "Distances/Dissimilarities/Costs");
        log.putstr("Method:", criterion_names[static_cast<int>(o.criterion) - 1]);
        ui::echo(log, InputFn);
        log.lf();

        const int m = data.nm();
        const tstrvec labels = data.cdvn;
        // One row for each node and one column for each matrix; column t is filled when matrix t
        // has been clustered.
        simatrix clusters(n, m);
        const SeriesSeed seed(system_generator, o.seed);
        for (const int t : data.matrices()) {
            if (m > 1) {
                log.lf();
                log.println("{}", std::string(60, '*'));
                log.lf();
                log.println("Matrix: {}", data.mdvn.labelget(t));
            }
            const tivec best = cluster(log, data, seed);
            // The narrowing loses nothing, since cluster numbers go no higher than k, which was
            // itself read as a small integer.
            for (int i = 1; i <= n; ++i) clusters(i, t) = static_cast<std::int16_t>(best[i]);
        }

        clusters.rdvn = labels;
        // The columns are named after the matrices; a dataset without matrix labels gets
        // "ClusterID" instead.
        clusters.cdvn = data.mdvn.n() > 0 ? data.mdvn : tstrvec{"ClusterID"};
        clusters.save(Output.text());
        log.browse();
    }

    /// Clusters the matrix in `data` and writes its part of the report.
    tivec cluster(Log& log, tsmat& data, const SeriesSeed& seed) const {
        const KClusterOptions& o = options_;
        const int n = data.nr();
        // This has to come before the seeds and the fit, which both read the diagonal and the
        // formerly missing cells. It changes the matrix in place, so the r-square and the printed
        // tables use the filled values too. Distances are left as they are.
        if (o.kind == Proximity::similarity) fill_diagonal_with_largest(data);

        // The random blocks are drawn whatever k is, but stand only when k is above 10. For k = 1
        // every node goes into cluster 1, and for 2 to 10 seeds chosen from the data replace them,
        // so k = 12 starts at random and k = 4 does not.
        tivec best = random_blocks(n, o.k, seed.generator());
        if (o.k == 1)
            best.fill(1);
        else if (o.k <= 10)
            best = InitialPartitionFromSeeds(data, o.k, o.kind);

        KClusterFit fit(data, {.criterion = o.criterion, .kind = o.kind, .include_diagonal = o.diagonal, .k = o.k});
        // The fit takes this as a second argument that it can write to; its value is not used
        // here.
        int stop = 0;
        log.println("Starting fit: {:.3f}", fit(best, stop));
        const MultiStartPlan plan{.last = o.starts,
                                  .draw = RandomStart::scattered,
                                  .tabu = {.k = o.k, .iterations = o.iterations, .tenure = o.penalty, .target = -1e37f},
                                  .progress = true};
        float best_fit;
        {
            const Waiting waiting("Computing ....");
            // `best` and `best_fit` go through both calls as a pair, the second call continuing
            // from what the first found, so they must not be separated or reset in between.
            best_fit = TabuPartition(best, plan.tabu, fit).best_fit;
            log.println("Starting fit: {:.3f}", best_fit);
            best_fit = multi_start_search(best, best_fit, seed, plan, fit, tabu_fit_alone,
                                          [&](int, float f) { log.println("Fit: {:.3f}", f); });
        }
        log.println("Fit: {:.3f}         (smaller values indicate better fit.", best_fit);
        // The r-square can have no value, in which case the report says "undefined" instead of a
        // number.
        const auto r_square = cluster_r_square(data, best, o.diagonal);
        log.println("r-square = {}", r_square ? fmt::format("{:.3f}", *r_square) : "undefined");

        log.lf();
        print_block_assignments(log, best, o.k, data.rdvn, "Clusters:");
        // Only the full matrix is left out for large inputs; the density table has k rows and k
        // columns however many nodes there are, so it is printed regardless.
        if (small_enough_to_print(n)) DisplayMatrixBlocked(log, data, best, best, {.zero = ""});
        display(log, BlockDensityTable(data, best, best, o.k, o.k, o.diagonal), {.w = 0, .d = 3});
        log.println("Partition saved as dataset {}", BaseFileName(Output.text()));
        return best;
    }

    /// Similarities without a value count as none, and each node is as close to itself as any pair is.
    static void fill_diagonal_with_largest(tsmat& data) {
        // Starting far below ordinary values lets negative data give their own largest:
        // off-diagonal cells of -3 and -1 give -1, where a start at 0 would give 0.
        float largest = -1e37f;
        for (int i = 1; i <= data.nr(); ++i) {
            for (int j = 1; j <= data.nc(); ++j) {
                // The diagonal is passed over because it is about to be replaced, so what it held
                // must not affect the largest value.
                if (i == j) continue;
                // The missing cell is set to 0 before the comparison, or the number that stands
                // for missing could be taken as the largest. Cells of 2, missing and 5 become 2, 0
                // and 5, and the diagonal gets 5.
                if (is_missing(data(i, j))) data(i, j) = 0;
                largest = std::max(largest, data(i, j));
            }
        }
        // A second pass is needed, as the largest value is known only once all pairs have been
        // seen.
        for (int i = 1; i <= data.nr(); ++i) data(i, i) = largest;
    }

    // Starts as the correlation, which activate() shows on first use, and is replaced whenever
    // validate() recognises a criterion.
    KClusterCriterion criterion_ = KClusterCriterion::correlation;
    KClusterOptions options_;

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoClusters{"NoClusters", "Number of clusters:", "2"};
    ui::KeywordCombo<KClusterCriterion> Correlation{"Correlation",
                                                    "Fit criterion:",
                                                    {"Correlation", "PseudoCorrelation", "Density"},
                                                    "correlation",
                                                    criterion_keywords};
    ui::YesNoCombo Diagonal{"Diagonal", "Are diagonal values valid:", "No", ui::FirstItem::no};
    ui::ComboBox Raw{"Raw", "Type of data:", {"Similarities/Cohesion/Strengths", "Distances/Dissimilarities/Costs"}};
    ui::Edit MaxIterations{"MaxIterations", "Max # of iterations in series:", "12"};
    ui::Edit Penalty{"Penalty", "Length of time in penalty box:", "5"};
    ui::Edit RandomStarts{"RandomStarts", "Number of random starts:", "3"};
    ui::SeedEdit RandomSeed{"RandomSeed", "Random number seed:"};
    ui::OutputDataset Output{"Output", "Output partition dataset:", "ClusterID"};
};

}  // namespace

void RunTabuKClusters() { ui::show<TTabuSearch3Dlg>(); }

}  // namespace kovalt
