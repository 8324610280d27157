/*
 * Takes two square matrices and reports how they correlate, with a permutation test on the first.
 * The input fields are converted one after another and written back as used, the matrices are
 * checked, and the generator is seeded just before the test. The test yields average
 * cross-products in its Pearson row, so complete_pearson_row rewrites that row from the observed
 * correlation and the means and deviations of both matrices. All three calculations must get the
 * same setting for the diagonal, or the rewritten row mixes different sets of cells.
 */
#include "analysis/hypotheses/dyadic/commands.h"
#include "analysis/hypotheses/dyadic/matrix_correlation.h"
#include "base/number_text.h"
#include "base/random.h"
#include "core/columns.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Rows of the descriptive statistics that complete_pearson_row reads; they must follow the layout
// of MatrixDescriptiveStatistics.
constexpr int mean_row = 1, sd_row = 2;

// Puts the statistics of both matrices side by side: column 1 is the observed matrix, column 2 the
// structure matrix. complete_pearson_row relies on both columns being there.
tsmat univariate_statistics(const tsmat& observed, const tsmat& structure, const std::string& observed_name,
                            const std::string& structure_name, Diagonal diagonal) {
    tsmat table = MatrixDescriptiveStatistics(observed, diagonal);
    appendcol(table, BaseFileName(structure_name),
              extractcolumn<double>(MatrixDescriptiveStatistics(structure, diagonal), 1));
    table.cdvn = {BaseFileName(observed_name), BaseFileName(structure_name)};
    table.title = "Univariate statistics";
    return table;
}

/// The Pearson row reports the correlation, and its average cross-products turned into correlations.
void complete_pearson_row(tsmat& table, const ObservedCorrelation& observed, const tsmat& univariate) {
    table(1, 1) = static_cast<float>(observed.r);
    if (is_missing(observed.r)) {
        // Without a correlation there is nothing to judge, so the tails of the cross-product are
        // withdrawn as well.
        table(1, 2) = table(1, 5) = table(1, 6) = missing_as<float>;
    } else {
        // The tail is chosen anew, because the sign of the correlation can differ from that of the
        // cross-product: two 0/1 matrices have no negative cross-product but may correlate
        // negatively. The tail proportions themselves still hold for complete data, where the
        // correlation rises with the cross-product.
        table(1, 2) = observed.r < 0 ? table(1, 6) : table(1, 5);
    }
    if (observed.missing_pairs > 0) {
        // With missing cells the pairs differ from one arrangement to the next, so a single mean
        // and deviation per matrix cannot convert the averages.
        table(1, 3) = table(1, 4) = missing_as<float>;
        return;
    }
    const double scale = double{univariate(sd_row, 1)} * univariate(sd_row, 2);
    if (scale > 1e-7 && !is_missing(table(1, 3))) {
        // An average cross-product of 0.3, means of 0.5 and 0.4 and deviations of 0.5 and 0.4 give
        // (0.3 - 0.2) / 0.2 = 0.5.
        table(1, 3) =
            static_cast<float>((table(1, 3) - double{univariate(mean_row, 1)} * univariate(mean_row, 2)) / scale);
        // Subtracting the product of the means shifts each arrangement alike and leaves the spread
        // unchanged, so the deviation is only divided.
        table(1, 4) = static_cast<float>(table(1, 4) / scale);
    }
}

class TQAPDialog final : public ui::Dialog {
public:
    TQAPDialog() : Dialog("QAP", 3100) {
        add(InputData.button("SpeedButton1"), InputStruct.button("SpeedButton2"), NoPerms, DiagonalValid, RandomSeed);
        propose(InputData);
        hand_back(InputData);
        require(InputData);
        ask_again_after_error();
    }

private:
    /// The seed proposed at this showing is what a run keeps when an earlier field does not convert.
    void activate() override { seed_ = RandomSeed.integer_or(seed_); }

    void run() override {
        // Each number is read only when those before it converted. One that does not is said and takes its default
        // (no permutations, no diagonal, seed 0); those after it keep what they held before, and the run goes on.
        const std::string first = InputData.text(), second = InputStruct.text();
        const std::optional<int> count = StrToIntChecked(NoPerms.text());
        const int arrangements = count.value_or(0);
        // The nesting carries the rule above: a bad count leaves both the diagonal and the seed
        // alone, and a bad diagonal leaves the seed alone.
        if (count) {
            const std::optional<bool> valid = StrToBoolChecked(DiagonalValid.text());
            diagonal_valid_ = valid.value_or(false);
            if (valid) seed_ = StrToSmallintChecked(RandomSeed.text()).value_or(0);
        }
        // The fields are set to the values in use, so the form shows what the run was really based
        // on.
        NoPerms.set_integer(arrangements);
        DiagonalValid.set_text(BoolToYesNo(diagonal_valid_));
        RandomSeed.set_integer(seed_);
        const int seed = seed_;
        const Diagonal diagonal = diagonal_if(diagonal_valid_);
        logfile log("QAP MATRIX CORRELATION");
        log.putstr("Observed matrix: ", first);
        log.putstr("Structure matrix: ", second);
        log.putstr("# of Permutations:", arrangements);
        log.putstr("Random seed: ", seed);
        log.lf();

        const tsmat observed = load_dataset(first);
        const tsmat structure = load_dataset(second);
        require_cells(observed, first);
        require_cells(structure, second);
        if (!observed.IsSquare() || !structure.IsSquare()) {
            throw Error("ERROR: QAP may only be used to compare square matrices.");
        }
        // Both are known to be square by now, so comparing the rows is enough.
        if (observed.nr() != structure.nr()) {
            throw Error(fmt::format("ERROR: Matrices {} and {} are not the same size.", first, second));
        }
        if (DatasetDimensions(first).value_or(DatasetShape{}).nm > 1 ||
            DatasetDimensions(second).value_or(DatasetShape{}).nm > 1) {
            log.println("WARNING: Only the first matrix in a dataset is utilized.\n");
        }

        // Seeding right before the test makes a run repeatable with the same seed, data and
        // settings; a draw in between would shift the sequence. A negative seed wraps round in the
        // conversion, -1 becoming 4294967295.
        system_generator.seed(static_cast<std::uint32_t>(seed));
        tsmat table = [&] {
            // With 0 or 1 arrangements only the observed one is measured, so no waiting notice is
            // put up.
            if (arrangements <= 1)
                return older_qap_measures(structure, observed, diagonal, arrangements, system_generator);
            const Waiting waiting("Calculating ...");
            return older_qap_measures(structure, observed, diagonal, arrangements, system_generator);
        }();
        const ObservedCorrelation correlation = ObservedMatrixCorrelation(structure, observed, diagonal);
        const tsmat univariate = univariate_statistics(observed, structure, first, second, diagonal);
        display(log, univariate, {.w = 0});
        // Changes the table in place, so it has to come before the table is shown, and after both
        // the correlation and the univariate statistics are ready.
        complete_pearson_row(table, correlation, univariate);

        log.println("\nHubert's gamma: {}\n", FloatToStrPad(correlation.hubert_gamma, 0, 3));
        table.title = "Bivariate Statistics";
        display(log, table, {.w = 10, .d = 3});
        log.browse();
    }

    ui::InputDataset InputData{"InputData", "1st data matrix:"};
    ui::InputDataset InputStruct{"InputStruct", "2nd data matrix:"};
    ui::Edit NoPerms{"NoPerms", "Number of permutations:", "2500"};
    ui::YesNoCombo DiagonalValid{"Diagonal", "Treat diagonals as valid:", "NO"};
    ui::SeedEdit RandomSeed{"RandomSeed", "Random Number Seed:"};
    // This and the seed are members rather than locals so that they last from one run to the next,
    // which a run needs when an earlier field does not convert.
    bool diagonal_valid_ = false;
    int seed_ = 0;
};

}  // namespace

void RunQAPCorrelationOld() { ui::show<TQAPDialog>(); }

}  // namespace kovalt
