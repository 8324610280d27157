/*
 * Fits a continuous core-periphery model to each dataset in a list and gathers the results in two
 * tables. For each file, analyse makes the network symmetric, turns missing cells into 0, gets a
 * coreness for each node and then correlates the products of those scores with the cells. The
 * first table grows by a row per node, the second by a row per network. A file that cannot be read
 * or is not square is logged and passed over, and both tables are saved and displayed after the
 * loop has ended.
 */
#include "analysis/cohesion/regions/commands.h"
#include "base/statistics.h"
#include "core/recode.h"
#include "core/vector_edits.h"
#include "core/vector_math.h"
#include "dataset/dataset.h"
#include "numeric/linear/symmetric_eigen.h"
#include "numeric/scaling/minimum_residual.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/pickers.h"

namespace kovalt {
namespace {

// The form's choice is converted straight to this type, so the order here has to match the labels
// Minres and Eigenvector given to the radio group.
enum class CorenessMethod { minres, eigenvector };

/// Each node's coreness: the loadings of one minimum-residual factor, or the leading eigenvector with most of its
/// values positive.
tdvec coreness_scores(const tsmat& m, CorenessMethod method) {
    if (method == CorenessMethod::minres) {
        tminres solver;
        tevec scores;
        double sum_of_squares = 0;
        solver.execute(m, scores, sum_of_squares);
        return scores;
    }
    // The decomposition needs a symmetric matrix without missing cells, which analyse has prepared
    // before the call.
    const SymmetricEigen eigen = SymmetricEigenDecompose(m);
    tdvec scores(m.nr());
    for (int i = 1; i <= m.nr(); ++i) scores[i] = eigen.vectors(i, 1);
    // An eigenvector is determined only up to its sign, so the sign is settled here to make high
    // scores mean high coreness. The fit would be the same either way, since negating both scores
    // leaves their product unchanged.
    positivize(scores);
    return scores;
}

/// The correlation of c(i) c(j) with the cells off the diagonal; missing without variance.
double core_periphery_fit(const tsmat& m, const tdvec& scores) {
    // The scores enter only as products, so their scale does not affect the correlation and the
    // fits of the two methods can be compared. In a symmetric matrix each pair enters twice, 6
    // cases for 3 nodes, which leaves the correlation as it is.
    tcorr pairs;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (i != j) pairs.addcase(scores[i] * scores[j], m(i, j));
        }
    }
    return pairs.calc().corr;
}

class TMultipleCP final : public ui::Form {
public:
    TMultipleCP() : Form(" Multiple Core-Periphery Continuous Model") {
        add(Label1, Memo1, row(Browse, Clear), method.echoes("Method:"), OutputFn.echoes("Output node-level scores:"),
            CPnessFn.hint("Measure of the corepheriness of each network").echoes("Output network-level fits:"),
            ProgressBar1);
        // Picked names are added below those already listed, so several rounds of browsing add up.
        // Duplicates are kept, and a file listed twice is analysed twice.
        Browse.on_click([this] {
            for (const std::string& name : ui::pick_files_to_open({.filter = "KOVALT files|*.##h"}))
                Memo1.add_line(name);
        });
        Clear.on_click([this] { Memo1.clear(); });
        ProgressBar1.on_activate([] { ui::ProgressBar::show_fraction(0); });
    }

private:
    void run() override {
        const ui::Texts inputs = Memo1.lines();
        logfile log("Batch Processed Continous Core-Periphery Models");
        log.put("Input datasets:");
        std::string joined;
        for (const std::string& input : inputs) joined += (joined.empty() ? "" : ", ") + input;
        log.println("  {}", joined);
        ui::echo(log, method, OutputFn, CPnessFn);
        log.lf();
        log.report([&] { analyse(log, inputs); });
    }

    void analyse(Log& log, const ui::Texts& inputs) const {
        tsmat scores(0, 3);
        for (const char* label : {"Dataset", "Node", "Coreness"}) scores.cdvn.append(label);
        scores.title = "Coreness scores";
        tsmat fits(0, 2);
        fits.title = "Fit to the CP model: Core-Peripheriness";
        for (int position = 1; position <= std::ssize(inputs); ++position) {
            const std::string& name = inputs[position - 1];
            tsmat m;
            try {
                m = load_dataset(name);
            } catch (const Error&) {
                log.println("WARNING: {} could not be read and was skipped.", name);
                continue;
            }
            if (!m.IsSquare()) {
                log.println("WARNING: {} is not square and was skipped.", name);
                continue;
            }
            // This comes before the missing cells are replaced, so that the union still sees them
            // as missing and not as zeros.
            symmetrize(m, symtype::sy_union);
            for (float& cell : m.cells()) cell = is_missing(cell) ? 0 : cell;
            const tdvec c = coreness_scores(m, method.as<CorenessMethod>());
            const std::string stem = BaseFileName(name);
            for (int node = 1; node <= m.nr(); ++node) {
                const int row = scores.nr() + 1;
                scores.reallocsize(row, 3);
                // The dataset number is the file's place in the list, skipped files included: if
                // the second of three is skipped, the rows carry 1 and 3.
                scores(row, 1) = static_cast<float>(position);
                scores(row, 2) = static_cast<float>(node);
                scores(row, 3) = static_cast<float>(c[node]);
                safesetvalue(scores.rdvn, row, stem + "-" + m.rdvn.labelget(node));
            }
            // Rows here count only the files analysed, so after a skip they fall behind the list:
            // the third file may land in row 2. The row label, not the row number, tells which
            // network it is.
            const int row = fits.nr() + 1;
            fits.reallocsize(row, 2);
            fits(row, 1) = static_cast<float>(m.nr());
            fits(row, 2) = static_cast<float>(core_periphery_fit(m, c));
            safesetvalue(fits.rdvn, row, stem);
            ui::ProgressBar::show_fraction(static_cast<double>(position) / std::ssize(inputs));
        }
        save_dataset(OutputFn.text(), scores);
        DisplayMatrix(log, scores, {.pw = -1, .w = 0});
        save_dataset(CPnessFn.text(), fits);
        DisplayMatrix(log, fits, {.pw = -1, .w = 0});
    }

    ui::Label Label1{"Label1", "Input Files:"};
    ui::Memo Memo1{"Memo1"};
    ui::Button Browse{"Browse", "Browse"};
    ui::Button Clear{"Clear", "Clear"};
    ui::RadioGroup method{"method", "Algorithm", ui::items_for<CorenessMethod>("Minres", "Eigenvector")};
    ui::OutputDataset OutputFn{"OutputFn", "Output Scores:", "CPScores"};
    ui::OutputDataset CPnessFn{"CPnessFn", "Output Fits:", "CPness"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowMultipleCorePeriphery() { ui::show<TMultipleCP>(); }

}  // namespace kovalt
