/*
 * Compares the rows, the columns or the whole matrices of a dataset pair by pair and saves the
 * resulting square tables. A shared base form holds the fields and the computation, while two
 * derived forms supply the measures, the suffix of the output name and a function that compares
 * the rows of one matrix. The base reduces the modes to that single function by transposing for
 * columns and by stacking whole matrices as rows. The forms differ in how they keep an invalid
 * diagonal out: one makes the cells missing beforehand, the other has the comparison leave
 * positions out.
 */
#include <functional>
#include <vector>

#include "analysis/positions/equivalence/commands.h"
#include "base/number_text.h"
#include "core/label_ops.h"
#include "core/transpose.h"
#include "dataset/dataset.h"
#include "numeric/similarity/pair_tables.h"
#include "numeric/similarity/profile_pairs.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// A larger result is saved without being printed.
constexpr int most_printed = 250;

enum class Mode { rows, columns, matrices };

ui::Texts names_of(std::span<const NamedPairMeasure> measures) {
    ui::Texts names;
    for (const NamedPairMeasure& measure : measures) names.emplace_back(measure.name);
    return names;
}

// Both dimensions count: 250 by 250 is still printed, 251 by 10 is not.
bool is_printed(const tmat& m) { return m.nr() <= most_printed && m.nc() <= most_printed; }

void clear_diagonal(tsmat& m) {
    // Indices start at 1, and the smaller dimension bounds the loop, so a 3 by 5 matrix would lose
    // cells (1,1), (2,2) and (3,3).
    for (int i = 1; i <= std::min(m.nr(), m.nc()); ++i) m(i, i) = missing;
}

/// How a form compares the rows of a matrix, given whether the positions of each pair on the diagonal are to be left
/// out.
using RowComparison = std::function<tsmat(const tsmat& m, bool leave_out_own)>;

/// Where the diagonal does not take part, it is made missing, which the measures skip, or its positions are left out
/// of each comparison.
enum class OutOfDiagonal { missing, left_out };

/// What both forms share: the files, the mode and the diagonal, and the computation.
class PairsForm : public ui::Form {
protected:
    explicit PairsForm(std::string_view caption) : Form(caption) {
        // The handlers reach the pure virtual suffix, so they may be registered here but must not
        // run until the derived form is constructed.
        Inputfn.on_change([this] { setoutputfn(); });
        pMode.on_change([this] { setoutputfn(); });
    }

    /// The files, then the lists of measures side by side, then the mode and the diagonal.
    void lay_out(ui::Placeable auto&&... measures) {
        add(group("Files", Inputfn, Outputfn), row(measures...),
            row(pMode.hint("Compute dissimilarities between pairs of rows, columns or matrices in datafile?"),
                group("For square matrices only:", pDiagonal)));
    }

    virtual std::string suffix() const = 0;

    // Overwrites the whole output name, even one typed by hand, when the input, the mode or the
    // measure changes. In the dissimilarities form, an input called net with Euclidean distance
    // gives net-EucDis.
    void setoutputfn() { Outputfn.set_text(StripExtension(Inputfn.text()) + suffix()); }

    /// Echoes the options, compares and saves, with the log's own title and measure.
    void compare(std::string_view title, std::string_view measure, const RowComparison& rows, OutOfDiagonal out) {
        tlogfile log(title);
        ui::echo(log, Inputfn);
        log.putstr("Measure:", measure);
        ui::echo(log, pMode);
        log.report([&] {
            tsmatds input = open_dataset(Inputfn.text());
            // A matrix that is not square has no diagonal.
            const bool diagonal_valid = input.nr() != input.nc() || pDiagonal.checked();
            // A 5 by 3 input logs true whatever the check box says, while a 5 by 5 input follows
            // the box.
            log.putstr("Diagonal valid?", diagonal_valid);
            ui::echo(log, Outputfn);
            log.lf();
            const Waiting waiting("Calculating ...");
            // At most one of these two flags is true, and both are false when the diagonal is
            // valid, so the diagonal is not dealt with twice.
            const bool clears = !diagonal_valid && out == OutOfDiagonal::missing;
            const bool leaves_out = !diagonal_valid && out == OutOfDiagonal::left_out;
            if (pMode.as<Mode>() == Mode::matrices) {
                // Takes no leaves_out flag, because each compared row is a whole matrix here;
                // stack_matrices is told about the diagonal instead.
                across_matrices(log, input, rows, diagonal_valid, clears);
            } else {
                each_matrix(log, input, rows, clears, leaves_out);
            }
        });
    }

    ui::InputDataset Inputfn{"Inputfn", "Input dataset:"};
    ui::OutputDataset Outputfn{"Outputfn", "Output dataset:", "Dissimilarities"};
    ui::RadioGroup pMode{"pMode", "Mode:", ui::items_for<Mode>("Rows", "Columns", "Matrices")};
    ui::CheckBox pDiagonal{"pDiagonal", "Diagonal values are valid "};
    /// Whether a comparison of matrices too large to print says so.
    bool says_when_too_large_ = true;

private:
    void each_matrix(Log& log, tsmatds& input, const RowComparison& rows, bool clears, bool leaves_out) const {
        const bool by_columns = pMode.as<Mode>() == Mode::columns;
        // The result is square in the compared dimension: comparing the columns of a 4 by 6 matrix
        // gives a 6 by 6 table, which needs the column labels on both sides.
        const tstrvec& labels = by_columns ? input.cdvn : input.rdvn;
        DatasetWriter writer(Outputfn.text());
        for (const int k : input.matrices()) {
            // No index is passed, so there has to be one call per turn to keep the matrix in step
            // with k, whose label is stored with the result.
            tsmat m = input.take_matrix();
            if (clears) clear_diagonal(m);
            // The comparison only knows rows, so columns are turned into rows first.
            if (by_columns) m = transposeof(m);
            tsmat result = rows(m, leaves_out);
            result.rdvn = result.cdvn = labels;
            result.mdvn = input.mdvn;
            writer.append(result, input.mdvn.labelget(k));
            if (is_printed(result)) displayasmatrix(log, result, {.w = 0});
        }
        // Reached only after the last matrix has been appended; an exception in the loop skips it.
        writer.finish();
    }

    void across_matrices(Log& log, tsmatds& input, const RowComparison& rows, bool diagonal_valid, bool clears) const {
        std::vector<tsmat> matrices;
        for ([[maybe_unused]] const int k : input.matrices()) {
            matrices.push_back(input.take_matrix());
            if (clears) clear_diagonal(matrices.back());
        }
        const tsmat stack = stack_matrices(matrices, diagonal_valid);
        matrices.clear();
        // A row of the stack is a matrix and its columns are cells, so the stack has no meaningful
        // diagonal and no positions are left out.
        tsmat result = rows(stack, false);
        result.rdvn = result.cdvn = all_labels(input.mdvn, input.nm());
        save_dataset(Outputfn.text(), result);
        if (is_printed(result)) {
            displayasmatrix(log, result, {.w = 0});
        } else if (says_when_too_large_) {
            log.put("Output suppressed due to size.");
        }
    }
};

/// Similarities or dissimilarities, from two lists of which one has a choice.
class TSimDis final : public PairsForm {
public:
    TSimDis() : PairsForm("  Similarities/Dissimilarities") {
        lay_out(SimMeasure, DisMeasure);
        SimMeasure.on_change([this] { chosen_in(SimMeasure, DisMeasure); });
        DisMeasure.on_change([this] { chosen_in(DisMeasure, SimMeasure); });
    }

private:
    void chosen_in(ui::RadioGroup& chosen, ui::RadioGroup& other) {
        // Clearing a list is a change too. If set_index(-1) below raises the other list's handler,
        // that call ends here instead of clearing the list just chosen.
        if (chosen.index() < 0) return;
        other.set_index(-1);
        setoutputfn();
    }

    const NamedPairMeasure& measure() const {
        if (SimMeasure.index() >= 0) return profile_similarity_measures()[SimMeasure.index()];
        // With no choice in either list the index is -1, and max turns it into 0, the first
        // dissimilarity measure, so the lookup stays in range.
        return profile_dissimilarity_measures()[std::max(DisMeasure.index(), 0)];
    }

    std::string suffix() const override {
        // Built from three letters of the measure and one of the mode: a measure named Correlation
        // with the mode text Rows would give -Cor-R. Measures that share their first three letters
        // share a suffix.
        return "-" + std::string(measure().name).substr(0, 3) + "-" + pMode.text().substr(0, 1);
    }

    void run() override {
        const PairMeasure pairs = measure().measure;
        compare(
            "Similarities and Dissimilarities", measure().name,
            [pairs](const tsmat& m, bool) { return compare_rows(m, pairs); }, OutOfDiagonal::missing);
    }

    ui::RadioGroup SimMeasure{"SimMeasure", "Similarity measures:", names_of(profile_similarity_measures())};
    ui::RadioGroup DisMeasure{"DisMeasure", "Dissimilarity measures:", names_of(profile_dissimilarity_measures()), -1};
};

/// Dissimilarities alone, which leave the diagonal's positions out of a comparison instead of making them missing.
class TDissimilarities final : public PairsForm {
public:
    TDissimilarities() : PairsForm("  Dissimilarities/Distances") {
        lay_out(pMeasure);
        pMeasure.on_change([this] { setoutputfn(); });
        says_when_too_large_ = false;
    }

private:
    struct Offered {
        const char* name;
        const char* suffix;
        ProfileMeasure measure;
    };
    // The position in this table is the index in the radio group, since offered_names keeps the
    // order.
    static constexpr Offered offered[] = {
        {"Euclidean distance", "-EucDis", VectorEuclideanDistance},
        {"Manhattan distance", "-ManDis", VectorManhattanDistance},
        {"Avg absolute difference", "-AvgHam", VectorMeanAbsDifference},
        {"Normed SSD", "-NSSDis", VectorNormedSSD},
        {"Proportion of non-matches", "-PDifDis", ProfileNearNonMatchProportion},
        {"Jaccard distance", "-JacDis", ProfileJaccardDistance},
        {"Hamming distance", "-HamDis", ProfileNearMismatchCount},
    };

    static ui::Texts offered_names() {
        ui::Texts names;
        for (const Offered& measure : offered) names.emplace_back(measure.name);
        return names;
    }

    // An index of -1, meaning no choice, falls back to the first entry.
    const Offered& measure() const { return offered[std::max(pMeasure.index(), 0)]; }
    std::string suffix() const override { return measure().suffix; }

    void run() override {
        const ProfileMeasure profiles = measure().measure;
        compare(
            "Dissimilarities", measure().name,
            [profiles](const tsmat& m, bool leave_out_own) {
                // The flag is true only for rows or columns of a square input whose diagonal is
                // not valid. Comparing whole matrices passes false, so there the full stacked rows
                // are used.
                return row_pair_measures(m, profiles, leave_out_own ? PairPositions::without_own : PairPositions::all);
            },
            OutOfDiagonal::left_out);
    }

    ui::RadioGroup pMeasure{"pMeasure", "Dissimilarity measures:", offered_names()};
};

}  // namespace

void RunSimilaritiesDistances() { ui::show<TSimDis>(); }
void RunDissimilarities() { ui::show<TDissimilarities>(); }

}  // namespace kovalt
