/*
 * Computes dissimilarities between pairs of rows, columns or whole matrices of a dataset and saves
 * them as a new dataset. The measure chosen in the form is an index into one table, which supplies
 * the function to apply, the wording for the log and the suffix of the proposed output name. For
 * rows and columns, run() produces one result per input matrix and appends each to a writer. For
 * matrices, it first flattens every input matrix into one row of a profile matrix, so that the
 * same row comparison yields a single matrix-by-matrix result.
 */
#include <array>

#include "core/transpose.h"
#include "dataset/dataset.h"
#include "numeric/similarity/profile_pairs.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/dissimilarities/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

struct Measure {
    ProfileMeasure measure;
    std::string_view logged;
    std::string_view suffix;
};

// The order must match the button texts of pMeasure, because only the button's index links the
// two. Index 2, for example, is the button "Normed SSD" and here VectorNormedSSD with suffix
// "-NSSDis". An entry moved in one list alone would compute and log a different measure from the
// one shown.
constexpr std::array<Measure, 7> measures{{
    {VectorEuclideanDistance, "Euclidean distance", "-EucDis"},
    {VectorManhattanDistance, "Manhattan city-block distance", "-ManDis"},
    {VectorNormedSSD, "Normed sum of squared differences", "-NSSDis"},
    {VectorNonMatchProportion, "Proportion of exact non-matches", "-PDifDis"},
    {VectorJaccardDistance, "Proportion of positive non-matches (Jaccard distance)", "-JacDis"},
    {VectorMismatchCount, "Hamming distance", "-HamDis"},
    {VectorMeanAbsDifference, "Avg absolute distance", "-AvgAbsDif"},
}};

class TDissimilaritiesDlg final : public ui::Form {
public:
    TDissimilaritiesDlg() : Form("  Dissimilarities", 3080) {
        add(group("Files", Inputfn, Outputfn), pMeasure, group("Options", pDiagonal),
            pMode.hint("Compute dissimilarities between pairs of rows, columns or matrices in datafile?"));
        Inputfn.on_change([this] { propose_output(); });
        pMeasure.on_change([this] { propose_output(); });
    }

private:
    // Replaces the whole output name on each change of input or measure, including a name typed by
    // hand before. Input "friends" with the second measure gives "friends-ManDis".
    void propose_output() {
        Outputfn.set_text(StripExtension(Inputfn.text()) + std::string(measures.at(pMeasure.index()).suffix));
    }

    void run() override {
        const std::string output = OutputPath(Outputfn.text());
        const Measure& measure = measures.at(pMeasure.index());
        const int mode = pMode.index();
        logfile log("Dissimilarities");
        ui::echo(log, Inputfn);
        log.putstr("Measure:", measure.logged);
        log.putstr(mode == 2 ? "Mode:" : "Mode: ", mode == 2 ? "Matrices/levels" : pMode.text());
        log.putfn("Output dataset:", output);

        auto input = open_dataset(Inputfn.text());
        const Waiting waiting("Calculating ...");
        // Diagonal cells are left out only when the input is square and the box is unticked; in
        // other inputs i == j has no special meaning.
        const bool own_cells_out = input.IsSquare() && !pDiagonal.checked();
        if (mode == 2) {
            tsmat profiles;
            for (const int k : input.matrices()) {
                std::vector<float> cells;
                for (int i = 1; i <= input.nr(); ++i) {
                    for (int j = 1; j <= input.nc(); ++j) {
                        // Cells are taken row by row, so one position in every profile stands for
                        // the same (i, j). A 3 by 3 matrix gives 6 cells without its diagonal and
                        // 9 with it.
                        if (!(own_cells_out && i == j)) cells.push_back(input(i, j));
                    }
                }
                // Allocated once, when the first matrix has shown how many cells are kept; after
                // that row k holds matrix k.
                if (k == 1) profiles.allocsize(input.nm(), static_cast<int>(cells.size()));
                std::ranges::copy(cells, profiles.row(k).begin());
            }
            profiles.rdvn = input.mdvn;
            // Unwanted diagonal cells are already gone, and a column of the profiles is a cell
            // rather than a node, so no further position may be dropped here.
            const tsmat result = row_pair_measures(profiles, measure.measure, PairPositions::all);
            save_dataset(output, result);
            print_unless_large(log, result, {Measured::rows, AtLimit::is_large}, {},
                               [&] { DisplayMatrix(log, result, {.d = 3}); });
            log.browse();
            return;
        }

        DatasetWriter writer(output);
        const PairPositions positions = own_cells_out ? PairPositions::without_own : PairPositions::all;
        tsmat result;
        for (const int k : input.matrices()) {
            // The pair function compares rows, so columns are compared by transposing first.
            const tsmat profiles = mode == 1 ? transposeof<float>(input) : tsmat(input);
            result = row_pair_measures(profiles, measure.measure, positions);
            writer.append(result, input.mdvn.isempty() ? std::string() : input.mdvn[k]);
            print_unless_large(log, result, {Measured::rows, AtLimit::is_large}, {}, [&] {
                DisplayMatrixDefault(log, result, input.mdvn.isempty() ? "" : input.mdvn.labelget(k));
            });
        }
        // Uses the result of the last pass, which is why that variable is declared outside the
        // loop.
        writer.finish(result);
        log.browse();
    }

    ui::InputDataset Inputfn{"Inputfn", "Input dataset:"};
    ui::OutputDataset Outputfn{"Outputfn", "Output dataset:", "Dissimilarities"};
    ui::RadioGroup pMeasure{"pMeasure",
                            "Measure:",
                            {"Euclidean distance", "Manhattan distance", "Normed SSD", "Proportion of non-matches",
                             "Jaccard distance", "Hamming distance", "Avg absolute difference"}};
    ui::CheckBox pDiagonal{"pDiagonal", "Diagonal values are valid in square matrices"};
    ui::RadioGroup pMode{"pMode", "Mode:", {"Rows", "Columns", "Matrices"}};
};

}  // namespace

void ShowDissimilarities() { ui::show<TDissimilaritiesDlg>(); }

}  // namespace kovalt
