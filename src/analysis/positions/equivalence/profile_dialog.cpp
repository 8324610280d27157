/*
 * Compares the actors of a dataset by their profiles and reports how alike they are. A table of
 * measures drives the dialog: the text in the measure field picks an entry, which supplies the
 * profile function, the wording for the log and whether the result can be clustered. A run settles
 * and echoes the options, builds the actor-by-actor matrix from dense or sparse input, then prints
 * and saves it. For a symmetric measure it goes on to cluster the matrix and offer a diagram, in
 * that order, because the clustering takes the matrix over.
 */
#include <algorithm>

#include "analysis/positions/equivalence/commands.h"
#include "base/keywords.h"
#include "base/strings.h"
#include "dataset/input_checks.h"
#include "graph/valued_paths.h"
#include "numeric/clustering/clustering_report.h"
#include "numeric/linear/sparse_dataset.h"
#include "numeric/similarity/profile_similarity.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

// The item fills the list and, in upper case, the field, while the keywords are what the field's
// text is matched against. An item that is reworded must therefore still match its own keywords.
struct OfferedMeasure {
    std::string_view item;
    std::string_view keywords;
    std::string_view log_text;
    ProfileMeasure measure;
    /// None for a measure that is not symmetric, and so cannot be clustered.
    std::optional<Proximity> kind = Proximity::similarity;
};

// Order matters: the first entry gives the field its starting text, and the search stops at the
// first entry whose keywords match. An entry without a kind takes similarity from the default
// above, so a new distance has to state dissimilarity and a measure that is not symmetric has to
// state nullopt.
constexpr OfferedMeasure measures[] = {
    {"Euclidean Distance", "E|D", "Euclidean Distance", ProfileEuclideanDistance, Proximity::dissimilarity},
    {"Correlation", "COR|PE", "Pearson Correlation", VectorCorrelation},
    {"Matches", "M", "Percent of Exact Matches", VectorMatchProportion},
    {"Positive Matches", "PO|PM", "Percent of Positive Matches", ProfilePositiveMatches},
    {"Overlaps", "O", "Number of Overlaps", ProfileOverlaps},
    {"Sum of Cross-Products", "S", "Sum of Cross-Products", ProfileCrossProducts},
    {"Coverage", "COV", "Coverage", ProfileCoverage, std::nullopt},
};

ui::Texts measure_items() {
    ui::Texts items;
    for (const OfferedMeasure& measure : measures) items.emplace_back(measure.item);
    return items;
}

class TProfileDlg final : public ui::Dialog {
public:
    TProfileDlg() : Dialog("  Structural Equivalence Via Profile Similarity") {
        add(InputFn.echoes("Input dataset: "), Transpose, Method, Measure, Convert, DiagramType, OutputFn, OutputPar);
        OutputFn.notes_saved("Output actor-by-actor equivalence matrix saved as dataset ", SavedAs::path_column);
        OutputPar.notes_saved("Output partition-by-actor indicator matrix saved as dataset ", SavedAs::path_column);
        ask_again_after_error();
    }

private:
    void activate() override {
        ShowDatasetName(InputFn, InputFn.text());
        Transpose.select(BoolToYesNo(Transpose.yes()));
        // Replaces an abbreviation by the full item of the entry it matched. Text that matches no
        // entry makes chosen_measure throw here as well.
        Measure.set_text(UpperCaseStr(chosen_measure().item));
    }

    // Called for the Error it throws when no entry matches; the entry itself is looked up again in
    // run.
    void validate() override { chosen_measure(); }

    // The reference points into the constant table, so it stays valid for the whole run.
    const OfferedMeasure& chosen_measure() const {
        const auto* found = std::ranges::find_if(
            measures, [&](const OfferedMeasure& measure) { return MatchKeywords(Measure.text(), measure.keywords); });
        if (found == std::end(measures)) throw Error("ERROR: " + Measure.text() + " is not a known measure.");
        return *found;
    }

    ProfileOptions read_options(const OfferedMeasure& measure) {
        const bool transpose = Transpose.settle();
        using enum ProfileDiagonal;
        const auto diagonal = Method.as_one_of({ignore, retain1, retain2, reciprocal1, reciprocal2});
        // A measure without a kind is passed on as not symmetric, as Coverage is. With the
        // transpose off, the chosen diagonal mode goes through without_transpose, and the log
        // names the mode that results from this.
        return {.measure = measure.measure,
                .symmetric = measure.kind.has_value(),
                .include_transpose = transpose,
                .diagonal = transpose ? diagonal : without_transpose(diagonal)};
    }

    void run() override {
        const OfferedMeasure& measure = chosen_measure();
        const ProfileOptions options = read_options(measure);
        const bool use_geodesics = Convert.settle();
        logfile log("Profile Structural Equivalence");
        log.putstr("Measure:", measure.log_text);
        log.putstr("Include transpose", options.include_transpose);
        log.putstr("Diagonal:", ProfileDiagonalModeName(options.diagonal));
        log.putstr("Use geodesics?", use_geodesics);
        ui::echo(log, InputFn);
        log.lf(2);

        tsmat equivalence = equivalence_matrix(options, use_geodesics);
        print_unless_large(log, equivalence, "Display suppressed due to large size.",
                           [&] { DisplayMatrix(log, equivalence, {.w = 6, .d = 2}); });
        save_dataset(OutputFn.text(), equivalence);
        if (measure.kind) {
            // Moves the matrix away, so printing and saving must stay above. Coverage skips this
            // block and the later note about the partition, since no partition is made for it.
            JohnsonClustering(log, std::move(equivalence), OutputPar.text(),
                              {.kind = *measure.kind, .title = "Hierarchical Clustering of Equivalence Matrix"});
            // Finds the partition by its dataset name, the same one the clustering was given, so
            // it has to come after it.
            DiagramType.draw_if_wanted(OutputPar.text());
        }
        OutputFn.saved(log);
        if (measure.kind) OutputPar.saved(log);
        log.browse();
    }

    /// Only geodesic distances, which fill every cell, need the input as dense matrices.
    tsmat equivalence_matrix(const ProfileOptions& options, bool use_geodesics) const {
        tsmat result;
        tstrvec labels;
        if (use_geodesics) {
            auto data = load_square<tsmat3>(InputFn.text());
            // Copied before data is moved into the similarity function, after which its labels can
            // no longer be relied on.
            labels = data.rdvn;
            const Waiting waiting("Calculating ...");
            std::ranges::for_each(data.levels(), ConvertToGeodesicDistances);
            result = BuildProfileSimilarityMatrix(std::move(data), options);
        } else {
            auto [header, matrices] = load_sparse_square(InputFn.text());
            labels = std::move(header.rdvn);
            const Waiting waiting("Calculating ...");
            result = BuildProfileSimilarityMatrix(std::move(matrices), options);
        }
        result.title = "Structural Equivalence Matrix";
        // Both sides of the result stand for actors, so the row labels of the input serve for rows
        // and columns alike.
        result.rdvn = result.cdvn = labels;
        return result;
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::YesNoCombo Transpose{"Transpose", "Include transpose in calculations:", "Yes", ui::FirstItem::no};
    ui::ComboBox Method{"Method", "Method of handling diagonal values:", offered_diagonal_modes()};
    ui::EditableComboBox Measure{"Measure", "Measure of profile similarity/distance:", measure_items(),
                                 measures[0].item};
    ui::YesNoCombo Convert{"Convert", "For binary data: Convert to geodesic distances:", "NO", ui::FirstItem::no};
    DiagramTypeCombo DiagramType;
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Equivalence matrix:", "SE"};
    ui::OutputDataset OutputPar{"OutputPar", "(Output) Partition dataset:", "SEPart"};
};

}  // namespace

void RunProfileEquivalence() { ui::show<TProfileDlg>(); }

}  // namespace kovalt
