/*
 * Scores the nodes of every relation in a dataset by the principal eigenvector, and reports
 * statistics and a centralization index for each. The slow method loads a full matrix and
 * decomposes it; the fast one reads sparse ties and iterates. Both symmetrize first and log what
 * that changed, then return a plain vector of scores, so the table, the statistics and the index
 * are produced the same way for either. The tables go one by one to a single writer, which is
 * finished after the last relation.
 */
#include "analysis/centrality/spectral/commands.h"
#include "analysis/centrality/spectral/eigenvector.h"
#include "core/columns.h"
#include "dataset/older_matrix.h"
#include "numeric/linear/sparse_dataset.h"
#include "numeric/scaling/factor_table.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The order must match the items of pMethod, from which the value is read.
enum class Method { slow, fast };

void report_changes(Log& log, Symmetrization found) {
    if (found.was_asymmetric) {
        log.put("\nWARNING: This procedure is for symmetric data.");
        log.put("         Matrix symmetrized by taking larger of Xij and Xji.");
        log.put("         If you really want eigenvectors of non-symmetric matrix, go to Tools|Scaling|Eigenvectors\n");
    }
    if (found.had_missing) {
        log.put("\nWARNING: Your data have missing values. Can't compute eigenvector with missing values.");
        log.put("         Missing values recoded to zeros.\n");
    }
}

tsvec scores_by_decomposition(Log& log, tsmat network, ScoreSigns signs) {
    report_changes(log, symmetrize_for_eigenvector(network));
    const EigenvectorScores principal = principal_eigenvector(std::move(network), signs);
    const auto positive = std::ranges::count_if(principal.spectrum, [](double x) { return x > 0; });
    const auto rank = std::ranges::count_if(principal.spectrum, [](double x) { return NotNearlyEqual(x, 0); });
    // The smaller count leaves out both negative eigenvalues and positive ones that are nearly 0.
    // A spectrum of 2, 1 and 0.000001 has three positive values but rank 2, so 2 is passed; 2, -1
    // and -1 has rank 3 but one positive value, so 1 is passed.
    PrintFactorTable(log, principal.spectrum, "eigenvalues", static_cast<int>(std::min(positive, rank)));
    return principal.scores;
}

tsvec scores_by_iteration(Log& log, SparseRows cells, ScoreSigns signs) {
    SymmetrizedTies symmetrized = symmetrized_ties(cells);
    // The original cells are no longer needed, and dropping them spares holding them next to the
    // symmetrized ties during the iteration.
    cells = SparseRows();
    report_changes(log, symmetrized.found);
    const IteratedEigenvector principal = iterated_eigenvector(std::move(symmetrized.ties), signs);
    // The scores are returned all the same, so this warning is the one sign that they are inexact.
    if (!principal.converged) {
        log.put("WARNING: The fast method did not converge, so the scores are inexact. Use the slow method.\n");
    }
    return principal.scores;
}

void report_centralization(Log& log, const tsvec& scores) {
    // The index is judged as it is printed, so that rounding does not carry a star past 100.
    constexpr double highest_interpretable = 100.005;
    if (const std::optional index = eigenvector_centralization(scores)) {
        log.println("Network centralization index = {}%", FloatToStrDecimals(*index, 2));
        // An index of 100.004 is printed as 100.00 and passes; 100.006 is printed as 100.01 and
        // brings the warning.
        if (*index > highest_interpretable) {
            log.put("WARNING: Centralization index uninterpretable for disconnected graphs.");
        }
    } else {
        // Two nodes are the one case left here, since analyse refuses smaller networks and the
        // index exists from three nodes on.
        log.put("Network centralization index is undefined for two nodes.");
    }
    log.lf();
}

tsmat score_table(const tmat& network, const tsvec& scores) {
    tsmat table;
    table.title = "Bonacich Eigenvector Centralities";
    table.setnm(network.nm());
    table.rdvn = network.rdvn;
    table.mdvn = network.mdvn;
    appendcol(table, "Eigenvec", scores);
    appendcol(table, "nEigenvec", scores | std::views::transform(percent_of_star_centre));
    return table;
}

class TEigenvectorDlg final : public ui::Dialog {
public:
    TEigenvectorDlg() : Dialog("Bonacich Eigenvector Centrality", 4170) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, pMethod, FixSigns, Output);
        Output.follow(InputFn, "-eig");
        Output.notes_saved("Centrality scores saved as dataset ", SavedAs::path_column);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void run() override {
        logfile log("Bonacich centrality");
        log.putstr("Method:", pMethod.as<Method>() == Method::slow ? "Slow" : "Fast");
        ui::echo(log, InputFn);
        log.lf();
        analyse(log);
        Output.saved(log);
        log.browse();
    }

    void analyse(Log& log) const {
        auto network = open_dataset<smatrix>(InputFn.text());
        // Both checks come before the writer is created, so a refused input throws before any
        // output is begun.
        if (!network.IsSquare()) throw Error("ERROR: Matrix " + InputFn.text() + " is not square.");
        if (network.nr() < 2) throw Error("ERROR: Invalid File. File must have more than one row/col.");
        const Waiting waiting("Calculating ....", Gauge::hidden);
        DatasetWriter writer(Output.text(), older_conventions());
        for (int k = 1; k <= network.nm(); ++k) {
            // There can be fewer matrix labels than matrices, so a relation past the end of the
            // list gets an empty name.
            if (network.nm() > 1) log.println("RELATION {}: {}\n", k, k <= network.mdvn.n() ? network.mdvn[k] : "");
            const tsvec scores = scores_of(log, network, k);
            const tsmat table = score_table(network, scores);
            display(log, table, {.w = 10, .d = 3});
            writer.append(table);
            display(log, DescriptiveStatistics(table, Diagonal::included));
            report_centralization(log, scores);
        }
        // Reached after every relation has been appended; an exception in the loop skips it.
        writer.finish();
    }

    /// The decomposition needs the whole matrix; the iteration only its ties, read without it.
    tsvec scores_of(Log& log, smatrix& network, int k) const {
        const ScoreSigns signs = FixSigns.checked() ? ScoreSigns::positive : ScoreSigns::as_decomposed;
        if (pMethod.as<Method>() == Method::fast)
            return scores_by_iteration(log, read_sparse_matrix(network, k), signs);
        // The matrix must be loaded before it is taken, for each k anew. Its labels and relation
        // count are read from the same object afterwards by score_table, so taking the matrix must
        // leave them in place.
        network.loaddat(k);
        return scores_by_decomposition(log, network.take_matrix(), signs);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::ComboBox pMethod{"pMethod", "Method:", {"Slow & super accurate", "Fast - for large matrices"}};
    ui::CheckBox FixSigns{"FixSigns", "Force majority of scores to be positive", true};
    ui::OutputDataset Output{"Output", "Output dataset:", "EigenvectorCentrality"};
};

}  // namespace

void RunEigenvectorCentrality() { ui::show<TEigenvectorDlg>(); }

}  // namespace kovalt
