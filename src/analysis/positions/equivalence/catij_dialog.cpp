/*
 * Groups nodes by how alike their path lengths to the rest of the network are. Optimal path
 * lengths are turned into row correlations, these into factor loadings, and the rotated loadings
 * into groups by a cut-off. Each stage in run() prints its matrix and hands it to the next, while
 * cutoff_ comes from validate(). The path lengths and the rotated loadings are the two saved
 * results.
 */
#include <cmath>

#include "analysis/positions/equivalence/commands.h"
#include "base/number_text.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/path_profiles.h"
#include "numeric/linear/symmetric_eigen.h"
#include "numeric/scaling/factor_rotation.h"
#include "numeric/similarity/profile_measures.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TCatijDialog final : public ui::Dialog {
public:
    TCatijDialog() : Dialog("Catij") {
        InputFn.echoes("Input dataset: ");
        add(InputFn, TypeData, MinLoading, OutputC, OutputF);
        OutputC.notes_saved("CATIJ matrix saved as dataset ");
        OutputF.notes_saved("Loadings matrix saved as dataset ");
        MinLoading.hint("Min factor loading to include node in group.");
        propose(InputFn);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void activate() override {
        TypeData.set_text("Adjacency");
        MinLoading.set_text(FloatToStrPad(cutoff_, 0, 2));
    }

    /// A cut-off that is no number is told, and then lets no node into a group.
    void validate() override { cutoff_ = StrToSingleChecked(MinLoading.text()).value_or(static_cast<float>(missing)); }

    void run() override {
        const auto type = DataTypeFromText(TypeData.text(), true);
        logfile log("CATIJ", "");
        if (type) log.putstr("Type of data:", DataTypeName(*type, true));
        log.putstr("Loadings cutoff:", FloatToStrPad(cutoff_, 0, 2));
        ui::echo(log, InputFn);
        log.lf();
        if (!type) return ask_again();

        auto x = load_square<tsmat>(InputFn.text());
        const int n = x.nr();
        if (x.nm() > 1) log.println("WARNING: Dataset contains multiple relations. Only the first is used.");
        const Waiting waiting("Calculating CATIJ matrix ....");
        tsmat lengths(n, n);
        {
            const timat optimal = optimal_path_lengths(x, *type);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) lengths(i, j) = static_cast<float>(optimal(i, j));
            }
        }
        lengths.rdvn = x.rdvn;
        lengths.cdvn = x.cdvn;
        lengths.title = "CATIJ Matrix (length of optimal paths between nodes)";
        // Above 50 nodes the width is set from the digits of n plus one: 120 nodes give 3 + 1 = 4.
        display(log, lengths, {.w = n <= 50 ? 0 : static_cast<int>(std::to_string(n).size()) + 1, .d = 0});

        SetWaitingText("Computing correlations");
        tsmat correlations(n, n);
        std::vector<double> a(n), b(n);
        for (int j = 1; j <= n; ++j) {
            checkpoint(j - 1, n);
            correlations(j, j) = 1;
            for (int l = 1; l < j; ++l) {
                for (int c = 1; c <= n; ++c) a[c - 1] = lengths(j, c), b[c - 1] = lengths(l, c);
                // Each row's cell for its own node is blanked, so that a node's path to itself
                // does not enter the comparison. For rows 3 and 1 that is cell 3 of a and cell 1
                // of b. Both vectors are refilled for each pair, so no blank carries over.
                a[j - 1] = b[l - 1] = missing;
                const double r = VectorCorrelation(a, b);
                // A correlation that comes back missing is stored as 0, so the eigen decomposition
                // meets no missing cell. Writing both cells at once keeps the matrix symmetric.
                correlations(j, l) = correlations(l, j) = static_cast<float>(is_missing(r) ? 0 : r);
            }
        }
        correlations.rdvn = correlations.cdvn = x.rdvn;
        correlations.title = "Correlations Among Rows of CATIJ Matrix";
        display(log, correlations, {.w = 6, .d = 2});

        SetWaitingText("Computing factor analysis");
        const SymmetricEigen eigen = SymmetricEigenDecompose(correlations);
        // Keeps the factors whose eigenvalue is at least 1, which is the average eigenvalue of a
        // correlation matrix. Counting stops at the first smaller value and so relies on
        // descending order: 2.7, 1.1 and 0.6 give k = 2.
        int k = 0;
        while (k < eigen.rank() && eigen.values[k + 1] >= 1) ++k;
        tsmat loadings(n, k);
        for (int l = 1; l <= k; ++l) {
            // Scaling by the root of the eigenvalue turns a vector into loadings: a component of
            // 0.3 with eigenvalue 4 gives 0.6. The kept eigenvalues are 1 or more, so the root is
            // never taken of a negative number.
            for (int j = 1; j <= n; ++j)
                loadings(j, l) = static_cast<float>(eigen.vectors(j, l) * std::sqrt(eigen.values[l]));
        }
        loadings.rdvn = x.rdvn;
        loadings.title = "Factor Loadings of Actors on Groups";
        display(log, loadings, {.w = 6, .d = 2});

        SetWaitingText("Rotating factors");
        // The rotation overwrites loadings, so the unrotated values survive only in the log.
        VarimaxRotate(loadings, k);
        loadings.title = "Rotated Factor Loadings of Actors on Groups";
        display(log, loadings, {.w = 6, .d = 2});
        log.lf();

        SetWaitingText("Identifying groups.");
        int group = 0;
        for (int l = 1; l <= k; ++l) {
            for (const int sign : {1, -1}) {
                std::string members;
                for (int j = 1; j <= n; ++j) {
                    // Both ends of a factor can form a group: with a cut-off of 0.6, a loading of
                    // -0.7 fails for sign 1 but passes for sign -1. A node may land in several
                    // groups or in none, and an empty group takes no number.
                    if (!is_missing(cutoff_) && sign * loadings(j, l) >= cutoff_) members += " " + x.rdvn.labelget(j);
                }
                if (members.empty()) continue;
                log.println("Group {}:", ++group);
                log.println("{}", members);
                log.lf();
            }
        }
        log.lf();
        // Saved only now, so that STOP on the way leaves no half of the results.
        save_dataset(OutputC.text(), lengths);
        save_dataset(OutputF.text(), loadings);
        OutputC.saved(log);
        OutputF.saved(log);
        log.browse();
    }

    float cutoff_ = 0.6f;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::EditableComboBox TypeData{
        "TypeData", "Type of data:", {"Adjacency", "Strengths", "Costs/Ranks", "Probabilities"}, "Adjacency"};
    ui::Edit MinLoading{"MinLoading", "Min loading for group definitions:", "0.60"};
    ui::OutputDataset OutputC{"OutputC", "(Output) CATIJ Matrix:", "Catij"};
    ui::OutputDataset OutputF{"OutputF", "(Output) Factor loadings:", "CatLoad"};
};

}  // namespace

void RunCatij() { ui::show<TCatijDialog>(); }

}  // namespace kovalt
