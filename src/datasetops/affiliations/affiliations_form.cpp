/*
 * Turns a two-mode matrix into a one-mode matrix that compares its rows, or its columns, pair by
 * pair. The form collects the choices; run opens the log, echoes them and hands over to convert,
 * which takes the matrices of the dataset in turn: weight, recode missing cells, compare, append,
 * list. Columns are compared by the same row routine on a transposed copy. A change of input or
 * mode proposes a new output name.
 */
#include <array>
#include <cmath>

#include "base/settings.h"
#include "core/recode.h"
#include "core/transpose.h"
#include "dataset/dataset.h"
#include "datasetops/affiliations/commands.h"
#include "numeric/similarity/profile_pairs.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The index of the chosen Method button selects the measure, so this order must match the captions
// there.
constexpr std::array<ProfileMeasure, 10> measures{
    ProfileCrossProducts,       ProfileCrossMinimums,          ProfileCodeviation,         VectorCorrelation,
    VectorMatchProportion,      ProfilePositiveMatches,        ProfileIdentityCoefficient, ProfileBonacich72,
    ProfileLargestCrossMinimum, ProfileOverlapOverSmallerTotal};

/// Every present cell over the total of the present cells of its column (its row, by rows), a square matrix's diagonal
/// excepted. A cell of 0 over a total of 0 is not-a-number, which no measure counts.
void weight_inversely(tsmat& m, bool by_columns) {
    std::vector<double> totals(by_columns ? m.nc() : m.nr());
    const auto total_of = [&](int i, int j) -> double& { return totals[(by_columns ? j : i) - 1]; };
    const auto present = [](float cell) { return !is_missing(cell) && !std::isnan(cell); };
    // The totals are complete before a cell changes, because the second pass overwrites the matrix
    // in place. In a matrix that is not square, a column of 1, 0 and 3 has the total 4 and becomes
    // 0.25, 0 and 0.75.
    for (int i = 1; i <= m.nr(); ++i)
        for (int j = 1; j <= m.nc(); ++j)
            if (present(m(i, j))) total_of(i, j) += m(i, j);
    // The diagonal still counts in the totals; it is only spared the division.
    const bool keeps_diagonal = m.nr() == m.nc();
    for (int i = 1; i <= m.nr(); ++i)
        for (int j = 1; j <= m.nc(); ++j)
            if (present(m(i, j)) && !(keeps_diagonal && i == j)) m(i, j) = static_cast<float>(m(i, j) / total_of(i, j));
}

class TAffiliationsDlg final : public ui::Form {
public:
    TAffiliationsDlg() : Form("Affiliations: Convert 2-mode to 1-mode data", 1100) {
        add(group("Files:", InputFn.echoes("Input dataset"), OutputFn.echoes("Output dataset")),
            row(Method.echoes("Method"),
                column(Mode.echoes("Dimension/Mode"), Normalization.echoes("Opposite-Mode normalization:"),
                       RecodeMissings.echoes("Recode missings to zeros"))));
        OutputFn.notes_saved("1-mode matrix saved as", SavedAs::path_column);
        InputFn.on_change([this] { setoutputfn(); });
        Mode.on_change([this] { mode_click(); });
    }

private:
    void activate() override { mode_click(); }

    bool by_rows() const { return Mode.index() != 1; }

    void setoutputfn() { OutputFn.set_text(StripExtension(InputFn.text()) + "-" + Mode.text()); }

    void mode_click() {
        setoutputfn();
        // The weighting applies to the mode that is not compared, so its caption has to change
        // with Mode.
        Normalization.set_item_caption(
            1, by_rows() ? "Weight columns inversely by column totals" : "Weight rows inversely by row totals");
    }

    void run() override {
        tlogfile log("Affiliations", standard_footer);
        ui::echo(log, InputFn, Mode, Normalization, RecodeMissings, Method, OutputFn);
        log.lf();
        log.report([&] { convert(log); }, AfterFailure::show);
    }

    void convert(Log& log) const {
        const ProfileMeasure measure = measures.at(Method.as<int>());
        const bool rows = by_rows();
        tsmatds input = open_dataset(InputFn.text());
        // The result is square over the compared mode, so one list of labels serves both its rows
        // and its columns, and n is its size.
        const tstrvec labels = rows ? input.rdvn : input.cdvn;
        const int n = rows ? input.nr() : input.nc();
        DatasetWriter writer(OutputFn.text());
        for (const int k : input.matrices()) {
            checkpoint(k, input.nm());
            tsmat m = input.take_matrix();
            // Weighting comes first, while missing cells can still be told from zeros. A column
            // with nothing but missing cells is left alone here and can then be recoded to 0;
            // zeros would be divided by a total of 0.
            if (Normalization.index() == 1) weight_inversely(m, rows);
            if (RecodeMissings.checked()) {
                const std::int64_t recoded = replacena(m, 0);
                if (recoded > 0) log.println("{} missing values recoded to zeros.", recoded);
                log.lf();
            }
            // Rows are what gets compared, so a 5 by 3 matrix gives a 5 by 5 result by rows and,
            // transposed, a 3 by 3 one by columns.
            tsmat result = row_pair_matrix(rows ? m : transposeof(m), measure);
            result.rdvn = result.cdvn = labels;
            writer.append(result, input.mdvn.labelget(k));
            print_result_of_matrix(log, input.nm(), input.mdvn.labelget(k), n,
                                   [&] { displayasmatrix(log, result, {.w = 0}); });
        }
        writer.finish();
        note_where_to_view(log, n, OutputFn.text());
        log.lf();
        OutputFn.saved(log);

        // Reached only if nothing above has thrown, so a failed conversion leaves the last dataset
        // as it was.
        settings.LastDataset = OutputFn.text();
    }

    ui::InputDataset InputFn{"InputFn", "Input Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Dataset:", "Affiliations"};
    ui::RadioGroup Method{"Method",
                          "Method:",
                          {"Sums of cross-products (overlaps)", "Sums of cross-minimums", "Covariance", "Correlation",
                           "Matches (counts of same values)", "Jaccard (positive matches)", "Identity coefficient",
                           "Bonacich '72", "Max of cross-minimums", "Sum(xi*yi)/Min(x+,y+)"}};
    ui::RadioGroup Mode{"Mode", "Mode:", {"Rows", "Columns"}};
    ui::RadioGroup Normalization{
        "Normalization", "Opposite mode normalization:", {"None", "Weight columns inversely by column totals"}};
    ui::CheckBox RecodeMissings{"RecodeMissings", "Recode missing values to zeros", true};
};

}  // namespace

void ShowAffiliations() { ui::show<TAffiliationsDlg>(); }

}  // namespace kovalt
